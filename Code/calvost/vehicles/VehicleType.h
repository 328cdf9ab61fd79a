#pragma once
// The kinds of vehicle, kept in CActor::nType. The coloured cars and the
// all-terrain vehicle are also the colours of the flags; their art comes in
// blocks in the asset order red, blue, purple, yellow, all-terrain.

enum VehicleType : int {
    VEHICLE_RED = 0,
    VEHICLE_BLUE = 1,
    VEHICLE_ATV = 2,
    VEHICLE_YELLOW = 3,
    VEHICLE_PURPLE = 6,
    VEHICLE_OTHER = 10,  // motorcycles and trains
};

// Tables indexed by a type hold the types 0 to 8.
inline constexpr int kVehicleTypeSlots = 9;
// The blocks of car and flag art, one per type that has art.
inline constexpr int kVehicleBlocks = 5;

// The art block of a type (0..4 in asset order), or -1 for a type without
// art, which must never index a table.
constexpr int VehicleBlock(int type)
{
    switch (type) {
    case VEHICLE_RED: return 0;
    case VEHICLE_BLUE: return 1;
    case VEHICLE_PURPLE: return 2;
    case VEHICLE_YELLOW: return 3;
    case VEHICLE_ATV: return 4;
    default: return -1;
    }
}

// A type with art: 0, 1, 2, 3 or 6.
constexpr bool IsCarType(int type) { return VehicleBlock(type) >= 0; }
