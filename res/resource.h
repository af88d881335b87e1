/*
 * Shared numbers and artwork names for the program's main screens, all compile-time constants.
 * Dialog numbers are in dlg, pictures and icons in art, the two modal results in idc, and the
 * parts common to full screens in header; the remaining namespaces belong to one dialog each.
 * Control, timer and icon numbers are separate series, so the same value can appear in more than
 * one of them.
 */
#pragma once

// Dialog, control, bitmap and icon ids of the program's screens.

namespace dlg {
constexpr int SelectTest = 129;
constexpr int MainMenu = 147;
constexpr int StartupProgress = 148;
constexpr int About = 149;
constexpr int CalibResult = 150;
constexpr int TestRun = 159;
constexpr int SelectQc = 164;
constexpr int Prompt = 180;
} // namespace dlg

// Artwork.
namespace art {
// The pictures are Qt resource paths: the leading ":/" makes Qt look in the resources built into
// the program rather than on disk, so a renamed picture needs its resource entry renamed too.
constexpr const char* MenuBackground = ":/art/bmp139.svg";
constexpr const char* TestPicture = ":/art/bmp138.svg";
constexpr const char* RecordPicture = ":/art/bmp135.svg";
constexpr const char* SystemPicture = ":/art/bmp140.svg";
constexpr const char* PowerOffPicture = ":/art/bmp141.svg";
constexpr const char* Logo = ":/art/bmp185.svg";
constexpr const char* BlueRule = ":/art/bmp134.svg";
constexpr const char* LightRule = ":/art/bmp182.svg";
constexpr const char* VerticalRule = ":/art/bmp130.svg";
constexpr const char* RateMarker = ":/art/bmp190.svg";
// Icons are plain integers, unlike the paths above, so the two kinds cannot be passed for one
// another. The grey return icon, 188, does not follow from the normal one, 157.
constexpr int ClockIcon = 153;
constexpr int KeyboardIcon = 154;
constexpr int LampIcon = 155;
constexpr int ThermometerIcon = 156;
constexpr int ReturnIcon = 157;
constexpr int ReturnIconGrey = 188;
} // namespace art

// Buttons that end modal runs.
namespace idc {
// These are the values Windows dialogs use for IDOK and IDCANCEL.
constexpr int Ok = 1;
constexpr int Cancel = 2;
} // namespace idc

// The common header of the full screens.
namespace header {
constexpr int Logo = 1012;
constexpr int Title = 1015;
constexpr int Thermometer = 1010;
constexpr int Temperature = 1016;
constexpr int ClockButton = 1009;
constexpr int Time = 1017;
constexpr int Lamp = 1008;
constexpr int Keyboard = 1007;
constexpr int Return = 1011;
constexpr int Rule = 1079;
// StartTimer in mainmenu, startup and prompt is also 1. A screen that ran both timers at once
// could not tell them apart by number.
constexpr int ClockTimer = 1;
} // namespace header

namespace mainmenu {
// 1008 is the lamp in the common header, so header constants do not apply to the main menu's
// controls.
constexpr int Background = 1008;
constexpr int TestPicture = 1003;
constexpr int RecordPicture = 1004;
constexpr int SystemPicture = 1005;
constexpr int PowerOffPicture = 1006;
constexpr int TestButton = 1083;
constexpr int RecordButton = 1081;
constexpr int SystemButton = 1082;
constexpr int PowerOffButton = 1084;
constexpr int StartTimer = 1;
} // namespace mainmenu

namespace startup {
constexpr int Progress = 1226;
// Prompt and Aspirate have the same numbers here as in the prompt namespace, 1107 and 1224.
constexpr int Prompt = 1107;
constexpr int Extra = 1317;
constexpr int Aspirate = 1224;
constexpr int StartTimer = 1;
} // namespace startup

namespace prompt {
constexpr int Prompt = 1107;
constexpr int Aspirate = 1224;
constexpr int PowerOff = 1229;
constexpr int StartTimer = 1;
} // namespace prompt

namespace about {
constexpr int Logo = 1012;
constexpr int Version = 1281;
constexpr int Notice1 = 1282;
constexpr int Notice2 = 1060;
} // namespace about

namespace selecttest {
constexpr int Tabs = 1262;
constexpr int TestList = 1217;
constexpr int TemplateLabel = 1266;
constexpr int TemplateList = 1264;
constexpr int TemplateTestsLabel = 1267;
constexpr int TemplateTests = 1148;
constexpr int New = 1003;
constexpr int Edit = 1002;
constexpr int Delete = 1004;
constexpr int SelectedLabel = 1013;
constexpr int Selected = 1014;
} // namespace selecttest

namespace testrun {
constexpr int TestButton = 1086;
constexpr int Para = 1087;
constexpr int SampleSnLabel = 1066;
constexpr int SampleSn = 1133;
constexpr int Stop = 1094;
constexpr int Calib = 1089;
constexpr int Qc = 1090;
constexpr int Rinse = 1091;
constexpr int PrintOnline = 1045;
constexpr int PrintCurve = 1093;
constexpr int PresentRecord = 1092;
constexpr int Aspirate = 1224;
constexpr int Prompt = 1135;
constexpr int Chart = 1136;
constexpr int Object = 1137;
constexpr int Abs = 1138;
constexpr int RateMarker = 1266;
constexpr int Conc = 1139;
constexpr int TestLabel = 1015;
constexpr int TestName = 1141;
constexpr int ParameterGroup = 1065;
constexpr int FirstRowLabel = 1013;
// The first two rows are named by position, not by content, unlike the rows after them. 1148 is
// also the list in calibresult and the template's tests in selecttest.
constexpr int FirstRowValue = 1148;
constexpr int SecondRowLabel = 1014;
constexpr int SecondRowValue = 1143;
constexpr int TempLabel = 1061;
constexpr int TempValue = 1144;
constexpr int BlankLabel = 1238;
constexpr int BlankValue = 1071;
constexpr int MethodLabel = 1234;
constexpr int MethodValue = 1145;
constexpr int FactorLabel = 1235;
constexpr int FactorValue = 1142;
constexpr int UpperLabel = 1236;
constexpr int UpperValue = 1146;
constexpr int LowerLabel = 1237;
constexpr int LowerValue = 1147;
constexpr int ToolTips = 1280;
} // namespace testrun

namespace calibresult {
constexpr int Heading = 1060;
constexpr int List = 1148;
constexpr int Factor = 1142;
} // namespace calibresult

namespace selectqc {
// The digit at the end of a name is the row, and a row's controls have to be picked by name. Batch
// and Mean rise by one per row, but Check goes from 1045 to 1166 and Min falls by three, from 1165
// to 1162 to 1159, so no single offset fits them all.
constexpr int Check1 = 1045;
constexpr int Check2 = 1166;
constexpr int Check3 = 1167;
constexpr int Batch1 = 1221;
constexpr int Batch2 = 1222;
constexpr int Batch3 = 1223;
constexpr int Mean1 = 1218;
constexpr int Mean2 = 1219;
constexpr int Mean3 = 1220;
constexpr int Min1 = 1165;
constexpr int Min2 = 1162;
constexpr int Min3 = 1159;
constexpr int Key = 1007;
} // namespace selectqc
