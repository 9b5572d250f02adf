// SPDX-License-Identifier: GPL-3.0-or-later
// Every window on a laptop's screen, 1366 x 768 less a panel, and the access keys of every
// window. The first runs where ctest gives the run-time such a screen (an offscreen screen of
// that size) and is skipped on any other.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "core/base/App.h"
#include "core/base/Ui.h"
#include "core/config/LoggerSetup.h"
#include "core/link/serial/FakeSerial.h"
#include "core/local/Local.h"
#include "model/clock/PcClock.h"
#include "qt/QtTestSupport.h"
#include "qt/app/ui/QtUi.h"
#include "qt/app/ui/QtUiAdapter.h"

namespace quilm {
namespace {

// Every window of a program whose texts come from `language`'s shipped file.
struct ProgramInLanguage {
  explicit ProgramInLanguage(const char* language) {
    const QString home = QDir::tempPath() + "/quilm-windows-" + language + "-" +
                         QString::number(QCoreApplication::applicationPid());
    dir = home.toStdString();
    QDir().mkpath(home + "/lang");
    const QString file = QString::fromLatin1(language) + ".ini";
    QFile::copy(QStringLiteral(QUILM_SOURCE_DIR "/resources/lang/") + file, home + "/lang/" + file);
    QFile local(home + "/local.ini");
    if (local.open(QIODevice::WriteOnly | QIODevice::Truncate))
      local.write("[General]\nDate Format = Y-M-D\nLanguage File = lang/" + file.toUtf8() +
                  "\n[TableProcess]\ndefaultHigh = 30\ndefaultLow = 10\n");
    local.close();
    app = std::make_unique<App>(*ui, serial, clock, dir);
    for (int p = 0; p < kPanelCount; ++p) {
      const auto panel = static_cast<PanelId>(p);
      if (panel != PanelId::MenuBar) handleOf(app->win, panel) = ui->loadPanel(panel);
    }
    localInit(*app);
    localized(*app);
    localMainWindow(*app);
    localCommSetWindow(*app);
    localLoggerSetWindow(*app);
    localTempCaliWindow(*app);
    localRhCaliWindow(*app);
    localTableWindow(*app);
    localStatisticWindow(*app);
    localGroupFilesWindow(*app);
    localArchiveWindow(*app);
    app->dev.currDeviceId = 13;  // every section of the setup window in use
    updatePanelLogSetting(*app);
  }
  ~ProgramInLanguage() {
    app.reset();
    ui.reset();
    QDir(QString::fromStdString(dir)).removeRecursively();
  }
  std::string dir;
  std::unique_ptr<Ui> ui = makeQtUi();
  FakeSerial serial;
  FixedClock clock{{2026, 12, 14, 9, 30, 0}};
  std::unique_ptr<App> app;
};

TEST(WindowsFit, EveryWindowOpensOnALaptopScreenWithEveryControlWhole) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  if (area.size() != QSize(1366, 720)) GTEST_SKIP() << "not a laptop screen";
  ProgramInLanguage german("Deutsch");  // the longer words
  Ui* ui = german.ui.get();
  for (int p = 0; p < kPanelCount; ++p) {
    const auto panel = static_cast<PanelId>(p);
    if (panel == PanelId::MenuBar) continue;
    SCOPED_TRACE(std::string(panelName(panel)));
    ui->showPanel(p);
    QWidget* w = qtPanelWidget(*ui, panel);
    ASSERT_NE(w, nullptr);
    test::runFor(100);
    EXPECT_TRUE(area.contains(w->frameGeometry()))
        << w->frameGeometry().width() << "x" << w->frameGeometry().height() << " at "
        << w->frameGeometry().x() << "," << w->frameGeometry().y();
    for (const CtlInfo& info : allControls()) {
      if (info.panel != panel) continue;
      const QWidget* c = w->findChild<QWidget*>(test::objectNameOf(info.ctl));
      if (c == nullptr || !c->isVisibleTo(w)) continue;
      const QRect at(c->mapTo(w, QPoint(0, 0)), c->size());
      EXPECT_TRUE(w->rect().contains(at)) << info.name << " lies outside its window";
      EXPECT_GE(c->height(), c->minimumSizeHint().height()) << info.name << " is squeezed";
    }
    ui->hidePanel(p);
  }
}

// Alt and a letter reaches every button and labelled field, a letter for one control of
// its window only, in both languages.
TEST(AccessKeys, EveryButtonAndLabelledFieldHasAKeyOfItsOwn) {
  for (const char* language : {"English", "Deutsch"}) {
    ProgramInLanguage program(language);
    for (int p = 0; p < kPanelCount; ++p) {
      const auto panel = static_cast<PanelId>(p);
      if (panel == PanelId::MenuBar) continue;
      SCOPED_TRACE(std::string(language) + " " + std::string(panelName(panel)));
      QWidget* w = qtPanelWidget(*program.ui, panel);
      ASSERT_NE(w, nullptr);
      std::map<QString, QString> keys;  // key, the words it works
      std::vector<QString> texts;
      for (const QPushButton* b : w->findChildren<QPushButton*>())
        texts.push_back(b->text());
      for (const QCheckBox* b : w->findChildren<QCheckBox*>())
        texts.push_back(b->text());
      for (const QLabel* l : w->findChildren<QLabel*>()) {
        if (l->buddy() != nullptr) texts.push_back(l->text());
      }
      for (const QString& text : texts) {
        const QString key = QKeySequence::mnemonic(text).toString();
        if (key.isEmpty()) continue;
        const auto [at, fresh] = keys.emplace(key, text);
        EXPECT_TRUE(fresh) << key.toStdString() << " works both " << at->second.toStdString()
                           << " and " << text.toStdString();
      }
      // A control goes without a key only when every letter of its words works another.
      for (const QString& text : texts) {
        if (!QKeySequence::mnemonic(text).isEmpty()) continue;
        for (const QChar c : qt::withoutMnemonic(text)) {
          if (!c.isLetterOrNumber()) continue;
          EXPECT_TRUE(keys.contains(QKeySequence::mnemonic(QStringLiteral("&") + c).toString()))
              << text.toStdString() << " has no access key though " << QString(c).toStdString()
              << " is free";
        }
      }
    }
  }
}

}  // namespace
}  // namespace quilm
