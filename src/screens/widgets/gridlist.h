#pragma once

class ListView;

// A report-mode list whose rows the program paints itself, at the row height its parent
// chose: each column's text from its left edge to the row's end, in the highlight colours
// when the row is selected.
class GridList {
public:
    GridList(ListView& list, int rowHeight);

private:
    ListView& m_list;
};
