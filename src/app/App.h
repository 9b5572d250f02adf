// The one context every part of Quilm works on: the run-times it talks through and the
// state of each subsystem. It is created once by main and passed by reference.
#pragma once

#include <string>

#include "app/Paths.h"
#include "app/Scheduler.h"
#include "app/ui/Ui.h"
#include "clock/PcClock.h"
#include "config/LoggerSetup.h"
#include "device/Catalogue.h"
#include "device/DeviceMode.h"
#include "device/Download.h"
#include "device/RecordStore.h"
#include "device/Recording.h"
#include "files/DataFiles.h"
#include "group/Group.h"
#include "link/Link.h"
#include "link/PortSettings.h"
#include "link/serial/Serial.h"
#include "local/Local.h"
#include "sensor/CalibrationWindows.h"
#include "sensor/Sensor.h"
#include "views/Chart.h"
#include "views/Table.h"

namespace quilm {

// Window handles; negative while a window is not loaded.
struct Windows {
  int idStatistic = -1;
  int idMonitor = -1;
  int idTable = -1;
  int idMonitors = -1;
  int idSetLogger = -1;
  int idTempCali = -1;
  int idRhCali = -1;
  int idMsg = -1;
  int idSetting = -1;
  int scalMenuHandle = -1;
};

struct App {
  App(Ui& ui, Serial& serial, PcClock& clock, QuilmPaths paths)
      : ui(ui), serial(serial), clock(clock), paths(std::move(paths)) {}
  // Every file read from and written to one folder.
  App(Ui& ui, Serial& serial, PcClock& clock, std::string_view dir)
      : App(ui, serial, clock, pathsBesideProgram(dir)) {}

  Ui& ui;
  Serial& serial;
  PcClock& clock;
  QuilmPaths paths;  // where local.ini, the language files, help and Quilm.ini live

  Windows win;
  PortSettings port;
  LinkState link;
  LinkIo io;
  DeviceState dev;
  Recording download;
  RecordStore& store = download.store;  // the download's records
  LoggerParams lp;
  Calibration cali;
  ChartState chart;
  TableState table;
  LocalPrefs local;
  Texts tx;
  FileState files;
  GroupState group;
};

}  // namespace quilm
