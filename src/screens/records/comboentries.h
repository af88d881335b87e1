#pragma once
#include <QComboBox>
#include <QStringList>
#include <string>
#include <vector>

// Puts the entries into the combo box in their order, with none of them selected.
inline void fillCombo(QComboBox& combo, const std::vector<std::string>& entries) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::string& e : entries)
        items << QString::fromStdString(e);
    combo.clear();
    combo.addItems(items);
    combo.setCurrentIndex(-1);
}
