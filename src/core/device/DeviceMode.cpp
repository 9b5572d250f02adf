// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceMode.h"

#include <cctype>
#include <cstdio>

#include "core/base/App.h"
#include "core/base/MessageLine.h"
#include "core/base/Ui.h"

namespace quilm {

int chkDeviceMode(App& app, std::string& name) {
  return recogniseModel(app.dev, name);
}

// Runs the model check on the reported name and ignores the value it returns.
void updateDeviceName(App& app) {
  chkDeviceMode(app, app.dev.eDeviceName);
}

void showIdReadout(App& app) {
  // The read-out holds at most 15 characters.
  std::string text = "ID=" + app.dev.eId;
  // With "ID=" taking three places, only the first 12 characters of the identifier show.
  if (text.size() > 15) text.resize(15);
  app.ui.setText(Ctl::MonitorId, text);
}

void updateId(App& app) {
  // Marks the logger as identified before the read-out and the message go out.
  app.link.gFlag |= kFlagIdentified;
  showIdReadout(app);
  sendUserMessage(app, app.tx.msg[1]);
}

void updateSchedule(App& app) {
  DeviceState& dev = app.dev;
  app.link.gFlag |= kFlagStatus;
  const int rate = dev.eSampleRate;
  // Example: a rate of 3725 s gives 1 h with 125 s left over, so 2 min and 5 s, shown as
  // =01:02:05.
  const int hours = rate / 3600;
  const int minutes = (rate % 3600) / 60;
  const int seconds = (rate % 3600) % 60;

  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "=%02d:%02d:%02d", hours, minutes, seconds);
  std::string line = std::to_string(dev.eLength);
  line += ' ';
  line += app.tx.wRecords;
  line += ", ";
  line += app.tx.wRate;
  line += numbers;
  line += ", ";
  line += app.tx.wUnit;
  line += '=';
  line += dev.eUnit;

  // The line shows the count as reported; the store cannot hold more than 16000.
  if (dev.eLength > 16000) dev.eLength = 16000;
  app.ui.setText(Ctl::MonitorStatus, line);
  // The unit is upper-cased only after the line is built, so the read-out shows it as received
  // while later code sees the capital.
  dev.eUnit = static_cast<char>(std::toupper(static_cast<unsigned char>(dev.eUnit)));
  sendUserMessage(app, app.tx.msg[2]);
}

}  // namespace quilm
