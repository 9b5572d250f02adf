/*
 * Defines the sensor conversion and calibration functions with empty bodies: each conversion and
 * JudgeValStr return 0, each setter, calculator and check does nothing, and coef and resTable are
 * zero-filled arrays.
 */
#include "sensor/Sensor.h"

#include "app/App.h"

namespace quilm {

const std::array<float, 6> coef{};
const std::array<std::int32_t, 27> resTable{};
float res2Temp(std::int32_t, char) { return 0.0F; }
std::int32_t temp2Res(float, char) { return 0; }
std::int32_t countToOhms(std::int32_t) { return 0; }
std::int32_t ohmsToCount(std::int32_t) { return 0; }
void CalcTempCaliArray(std::array<std::int32_t, 5>&) {}
int JudgeValStr(std::string_view) { return 0; }
void SetTempCaliInput(App&) {}
void CheckTempCaliArray(App&) {}
void SetRhCaliInput(App&) {}
void CheckRhCali(App&) {}

}  // namespace quilm
