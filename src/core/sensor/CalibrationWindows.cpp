// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensor/CalibrationWindows.h"

#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"
#include "model/local/Numbers.h"

namespace quilm {

// Fills the three temperature inputs from elements 1 to 3 of the read-back array. Element 0 is not
// shown in this window.
void SetTempCaliInput(App& app) {
  const auto& data = app.cali.tempCaliData;
  app.ui.setNumber(Ctl::TempCaliValue1, data[1]);
  app.ui.setNumber(Ctl::TempCaliValue2, data[2]);
  app.ui.setNumber(Ctl::TempCaliValue3, data[3]);
}

void CheckTempCaliArray(App& app) {
  // The typed values are turned into a whole array by tempCaliFromInputs and compared element by
  // element with the read-back. A match shows msg[16]; any difference shows warn[17], flagged as a
  // warning.
  const auto typed =
      tempCaliFromInputs(app.ui.number(Ctl::TempCaliValue1), app.ui.number(Ctl::TempCaliValue2),
                         app.ui.number(Ctl::TempCaliValue3));
  const bool same = typed == app.cali.tempCaliData;
  sendResultMessage(app, Ctl::TempCaliResult, same ? app.tx.msg[16] : app.tx.warn[17], !same);
}

void SetRhCaliInput(App& app) {
  app.ui.setText(Ctl::RhCaliZero, app.cali.rhCaliZstr);
  app.ui.setText(Ctl::RhCaliSpan, app.cali.rhCaliSstr);
}

void CheckRhCali(App& app) {
  // Values within 0.000001 of each other count as equal. This absorbs text-to-number rounding: a
  // typed "1.0000004" against a reported "1.0" shows no difference.
  const auto differs = [](double typed, double reported) {
    return typed > reported + 0.000001 || typed < reported - 0.000001;
  };
  const bool zeroDiffers =
      differs(leadingNumber(app.ui.text(Ctl::RhCaliZero)), leadingNumber(app.cali.rhCaliZstr));
  const bool spanDiffers =
      differs(leadingNumber(app.ui.text(Ctl::RhCaliSpan)), leadingNumber(app.cali.rhCaliSstr));
  const bool differ = zeroDiffers || spanDiffers;
  sendResultMessage(app, Ctl::RhCaliResult, differ ? app.tx.warn[17] : app.tx.msg[16], differ);
}

}  // namespace quilm
