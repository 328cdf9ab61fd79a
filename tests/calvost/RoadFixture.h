#pragma once
// Helpers of the car and road-item suites (stop signs, gas stations,
// construction pits): small boards of their own played by the replay
// helper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SmallBoardFixture.h"
#include "calvost/vehicles/ACar.h"
#include "calvost/vehicles/ACarMgr.h"

namespace vqtest {

// A board of the given map and cars; each colour given gets one flag out
// of the cars' way (row 2, east of the node in its column), so that its
// cars are still needed. No gas station unless set.
inline LevelTextBuilder RoadBoard(const std::string& map, const std::vector<std::string>& cars,
                                  const std::string& colours = "0", int reserve = 40)
{
    std::string flagLines = std::to_string(colours.size());
    for (size_t i = 0; i < colours.size(); ++i)
        flagLines += "\n020" + std::to_string(i) + colours[i] + "301";
    return SmallBoard(map, cars, flagLines, reserve);
}

class RoadRound : public SmallBoardRound {
protected:
    // Reads the level into record 0 and starts it, without waiting.
    void Load(const LevelTextBuilder& level)
    {
        Read(level);
        Game().StartLevel(0);
    }

    ACar* Car(int i) const { return ACarMgr::pInstance->rgpCar[i]; }
    ReplayResult Run(double seconds) { return replay->Run(CFixed(seconds)); }
    double Seconds() const { return replay->Session().Time() / 256.0; }
};

}  // namespace vqtest
