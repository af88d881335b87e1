#pragma once

// Ids shared by every screen: artwork, the buttons that end modal runs, the common header.

// Artwork.
namespace art {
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
constexpr int ClockIcon = 153;
constexpr int KeyboardIcon = 154;
constexpr int LampIcon = 155;
constexpr int ThermometerIcon = 156;
constexpr int ReturnIcon = 157;
constexpr int ReturnIconGrey = 188;
} // namespace art

// Buttons that end modal runs.
namespace idc {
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
constexpr int ClockTimer = 1;
} // namespace header
