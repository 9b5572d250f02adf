// The one context every part of Quilm works on: the run-times it talks through and the
// state of each subsystem. It is created once by main and passed by reference.
#pragma once

#include <string_view>
#include <utility>

#include "core/app/LinkState.h"
#include "core/app/Paths.h"
#include "core/app/WindowHandles.h"
#include "core/archive/ArchiveLink.h"
#include "core/archive/ArchiveWindowState.h"
#include "core/files/FileState.h"
#include "core/group/GroupState.h"
#include "core/link/LinkIo.h"
#include "core/link/PortState.h"
#include "core/local/Texts.h"
#include "core/views/ChartState.h"
#include "core/views/TableState.h"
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
