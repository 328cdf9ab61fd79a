/*
 * Holds the fixed colours that drawing code refers to by name, plus Vehicle, which picks one by
 * type number. Values are written as 0xRRGGBB. The constants are inline constexpr, so files that
 * include this header share one definition and need no initialisation at run time. Each shade is
 * its own literal, not derived from its base colour, so changing a base leaves its lighter and
 * darker companions as they are.
 */
#pragma once
// Every colour of the game's look, in one place.
#include "Draw.h"

#include <stdexcept>
#include <string>

namespace vqassets::palette {

// Body colour of each VehicleType; flags and fuel gauges use the same.
// 0 red, 1 blue, 2 orange (the all-terrain vehicle), 3 yellow, 6 purple.
inline Color Vehicle(int type)
{
    // There is no default case: the numbers have gaps, and 4, 5 or any other unlisted type reaches
    // the throw below. A new vehicle type needs its case here before its colour can be asked for.
    switch (type) {
    case 0: return Color::Hex(0xD8283A);
    case 1: return Color::Hex(0x2567E0);
    case 2: return Color::Hex(0xF28A16);
    case 3: return Color::Hex(0xF5C518);
    case 6: return Color::Hex(0x9440C8);
    }
    throw std::invalid_argument("no colour for vehicle type " + std::to_string(type));
}

// The board.
inline constexpr Color kGrass = Color::Hex(0x5E9A45);
// The dark and light grass lie below and above kGrass in all three channels, for example 4C, 5E
// and 6F in red. Keep that order when retuning, or the names stop matching.
inline constexpr Color kGrassDark = Color::Hex(0x4C8638);
inline constexpr Color kGrassLight = Color::Hex(0x6FAA52);
inline constexpr Color kAsphalt = Color::Hex(0x45484E);
inline constexpr Color kAsphaltDark = Color::Hex(0x383B40);
inline constexpr Color kKerb = Color::Hex(0xD9DCE0);
inline constexpr Color kKerbShade = Color::Hex(0x2A2C30);
inline constexpr Color kLaneMark = Color::Hex(0xF4D35E);
inline constexpr Color kWater = Color::Hex(0x2F7FC4);
inline constexpr Color kWaterLight = Color::Hex(0x6FB4E8);
inline constexpr Color kWaterDeep = Color::Hex(0x1F5E99);
inline constexpr Color kBank = Color::Hex(0xB99B62);
inline constexpr Color kWood = Color::Hex(0x9A6A3A);
inline constexpr Color kWoodDark = Color::Hex(0x6B4423);
inline constexpr Color kSteel = Color::Hex(0x9AA3AD);
inline constexpr Color kSleeper = Color::Hex(0x6E5034);
inline constexpr Color kRail = Color::Hex(0xC8CDD3);
inline constexpr Color kMud = Color::Hex(0x6E4B2A);
inline constexpr Color kMudLight = Color::Hex(0x8E6A40);
inline constexpr Color kOil = Color::Hex(0x15161A);
inline constexpr Color kConeOrange = Color::Hex(0xFF7A1A);
inline constexpr Color kWarning = Color::Hex(0xFFD21F);
inline constexpr Color kStopRed = Color::Hex(0xD11F2A);
inline constexpr Color kFire = Color::Hex(0xFFB02E);
inline constexpr Color kFireHot = Color::Hex(0xFFF1A8);
inline constexpr Color kSmoke = Color::Hex(0x55585E);
inline constexpr Color kTrain = Color::Hex(0x2E7D5B);
inline constexpr Color kTrainWagon = Color::Hex(0x8A5A3C);
inline constexpr Color kMotorcycle = Color::Hex(0x2A2D33);
inline constexpr Color kLauncher = Color::Hex(0x5C6670);

// Panels, buttons and screens.
inline constexpr Color kPanel = Color::Hex(0x1D2A3C);
// Around kPanel, kPanelLight is brighter and kPanelEdge darker in each channel; kInset is darker
// still.
inline constexpr Color kPanelLight = Color::Hex(0x2E4360);
inline constexpr Color kPanelEdge = Color::Hex(0x0E1622);
inline constexpr Color kInset = Color::Hex(0x0B121C);
inline constexpr Color kLabel = Color::Hex(0xA9C4E6);
inline constexpr Color kTitle = Color::Hex(0xFFD45A);
inline constexpr Color kText = Color::Hex(0xF2F5F9);
inline constexpr Color kTextDim = Color::Hex(0xB7C3D3);
inline constexpr Color kButton = Color::Hex(0x3C6FB4);
// The button shades follow the same pattern, light above and dark below kButton in each channel.
inline constexpr Color kButtonLight = Color::Hex(0x6E9BDA);
inline constexpr Color kButtonDark = Color::Hex(0x234A80);
inline constexpr Color kButtonDisabled = Color::Hex(0x5B6470);
inline constexpr Color kScreenTop = Color::Hex(0x14324F);
inline constexpr Color kScreenBottom = Color::Hex(0x0A1828);
inline constexpr Color kSign = Color::Hex(0x1F7A43);
inline constexpr Color kSignBlue = Color::Hex(0x1F5AA8);
inline constexpr Color kGold = Color::Hex(0xF2B632);

}  // namespace vqassets::palette
