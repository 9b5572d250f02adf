// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the Qt window tests: the real run-time, with the widgets of a control and
// the kinds of the events that arrived at hand.
#pragma once

#include <qcustomplot.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app/ui/MemoryUi.h"
#include "core/base/Ui.h"
#include "qt/QtTestSupport.h"
#include "qt/app/ui/QtChart.h"
#include "qt/app/ui/QtUi.h"
#include "qt/app/ui/QtWidgets.h"

namespace quilm::test {

class QtUiTest : public test::QtUiFixture {
 protected:
  template <typename T>
  T* widget(PanelId panel, Ctl ctl) {
    QWidget* w = window(panel);
    return w ? w->findChild<T*>(test::objectNameOf(ctl)) : nullptr;
  }
  qt::Chart* chart(PanelId panel, Ctl ctl) {
    return dynamic_cast<qt::Chart*>(widget<QWidget>(panel, ctl));
  }
  std::vector<Event> kinds() const {
    std::vector<Event> out;
    for (const UiEvent& e : events)
      out.push_back(e.event);
    return out;
  }
};

}  // namespace quilm::test
