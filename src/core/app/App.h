// The one context every part of Quilm works on: the run-times it talks through and the
// state of each subsystem. It is created once by main and passed by reference.
#pragma once

#include <string>

#include "core/app/MessageLine.h"
#include "core/app/Paths.h"
#include "core/app/Scheduler.h"
#include "core/app/WindowHandles.h"
#include "core/app/ui/Ui.h"
#include "core/archive/ArchiveWindow.h"
#include "core/archive/KeepDownload.h"
#include "core/config/LoggerSetup.h"
#include "core/device/DeviceMode.h"
#include "core/device/Download.h"
#include "core/files/DataFiles.h"
#include "core/group/Group.h"
#include "core/link/Link.h"
#include "core/link/PortSettings.h"
#include "core/link/serial/Serial.h"
#include "core/local/Local.h"
#include "core/sensor/CalibrationWindows.h"
#include "core/views/Chart.h"
#include "core/views/Table.h"
#include "model/clock/PcClock.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "model/device/Recording.h"
#include "model/sensor/Sensor.h"

namespace quilm {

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
  ArchiveLink archive;
  ArchiveWindowState archiveView;
};

}  // namespace quilm
