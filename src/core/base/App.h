// SPDX-License-Identifier: GPL-3.0-or-later
// The one context every part of Quilm works on: the run-times it talks through and the
// state of each subsystem. It is created once by main and passed by reference.
#pragma once

#include <string_view>
#include <utility>

#include "core/base/Paths.h"
#include "core/base/WindowHandles.h"
#include "core/base/state/ArchiveLink.h"
#include "core/base/state/ArchiveWindowState.h"
#include "core/base/state/ChartState.h"
#include "core/base/state/FileState.h"
#include "core/base/state/GroupState.h"
#include "core/base/state/LinkIo.h"
#include "core/base/state/LinkState.h"
#include "core/base/state/PortState.h"
#include "core/base/state/TableState.h"
#include "core/base/state/Texts.h"
#include "model/config/LoggerParams.h"
#include "model/device/Catalogue.h"
#include "model/device/RecordStore.h"
#include "model/device/Recording.h"
#include "model/sensor/Sensor.h"

namespace quilm {

class Ui;
class Serial;
class PcClock;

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
