// SPDX-License-Identifier: GPL-3.0-or-later
// Menus, pop-ups, documents, the timer and the event loop of the Qt run-time.
#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "core/base/Ui.h"
#include "qt/app/ui/QtUiAdapter.h"
#include "qt/base/CallbackGate.h"

namespace quilm::qt {

// Carries the menu checks, the modal pop-ups and file dialogs, the monitor timer, the run-time's
// language and the event loop. Each pop-up is modal over dialogParent() and shows its text as
// plain text, so markup in it appears as typed. Dismissing a pop-up maps to a fixed answer: -1,
// std::nullopt, false or SaveAnswer::Cancel. setRuntimeWords sets the number format of the numeric
// fields and Qt's own words in its dialogs. run, quit and processEvents drive the Qt event loop,
// and processEvents holds back gated callbacks while it runs.
void QtUi::setMenuChecked(Ctl item, bool checked) {
  Entry* e = find(item);
  if (!e || !e->action) return;
  // Under Quiet the checked change raises no event; only a user's click on the item does.
  Quiet q(*this);
  e->action->setChecked(checked);
}

bool QtUi::menuChecked(Ctl item) const {
  const Entry* e = find(item);
  return e && e->action && e->action->isChecked();
}

// QMenu::exec takes the point as x then y, so `left` goes first; the call blocks until the menu
// closes.
void QtUi::runPopupMenu(int top, int left) {
  // The choice arrives through the item's triggered signal, as an event of its own.
  menu_->exec(QPoint(left, top));
}

void QtUi::messagePopup(std::string_view title, std::string_view text) {
  QMessageBox box(QMessageBox::Information, qs(title), qs(text), QMessageBox::Ok, dialogParent());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtUi::confirmPopup(std::string_view title, std::string_view text) {
  QMessageBox box(QMessageBox::Question, qs(title), qs(text), QMessageBox::Yes | QMessageBox::No,
                  dialogParent());
  box.setTextFormat(Qt::PlainText);
  // Yes is the default, so Enter confirms; any other way out, No or closing, gives false.
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

int QtUi::choicePopup(std::string_view title, std::string_view text,
                      std::span<const std::string> choices) {
  // Buttons are added in the order of `choices`, and their positions in `buttons` are the returned
  // indexes. With choices {"Keep", "Drop"}, clicking Drop gives 1. Cancel, Escape or closing
  // matches no entry and gives -1.
  QMessageBox box(QMessageBox::Question, qs(title), qs(text), QMessageBox::NoButton,
                  dialogParent());
  box.setTextFormat(Qt::PlainText);
  std::vector<QAbstractButton*> buttons;
  for (const std::string& choice : choices)
    buttons.push_back(box.addButton(qs(choice), QMessageBox::AcceptRole));
  box.setEscapeButton(box.addButton(QMessageBox::Cancel));
  box.exec();
  const auto taken = std::find(buttons.begin(), buttons.end(), box.clickedButton());
  return taken == buttons.end() ? -1 : static_cast<int>(taken - buttons.begin());
}

SaveAnswer QtUi::saveChangesPopup(std::string_view title, std::string_view text) {
  QMessageBox box(QMessageBox::Warning, qs(title), qs(text),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, dialogParent());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  // Only Save and Discard are answers of their own; closing the box by any other way counts as
  // Cancel.
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveAnswer::Save;
    case QMessageBox::Discard:
      return SaveAnswer::Discard;
    default:
      return SaveAnswer::Cancel;
  }
}

std::optional<std::string> QtUi::promptPopup(std::string_view title, std::string_view message,
                                             int maxLength) {
  QInputDialog dialog(dialogParent());
  dialog.setWindowTitle(qs(title));
  dialog.setLabelText(qs(message));
  dialog.setInputMode(QInputDialog::TextInput);
  // A negative maxLength leaves the text unlimited. Otherwise the field limits what is typed, and
  // the answer is also cut to maxLength bytes of its UTF-8 form.
  if (auto* edit = dialog.findChild<QLineEdit*>(); edit && maxLength >= 0) {
    edit->setMaxLength(maxLength);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::string answer = str(dialog.textValue());
  if (maxLength >= 0 && answer.size() > static_cast<std::size_t>(maxLength)) {
    answer.resize(static_cast<std::size_t>(maxLength));
  }
  return answer;
}

std::optional<std::string> QtUi::fileSelectPopup(std::string_view directory, std::string_view title,
                                                 bool save) {
  // The two filters come from the run-time words, data files first, then all files. When saving, a
  // name typed without a suffix gets ".txt".
  QFileDialog dialog(
      dialogParent(), qs(title), qs(directory),
      qs(runtimeWords_.dataFiles) + QStringLiteral(";;") + qs(runtimeWords_.allFiles));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Opening accepts only an existing file; saving accepts any name.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  // The program asks its own question, in the user's language, before replacing a file.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  const QString path = dialog.selectedFiles().constFirst();
  if (path.isEmpty()) return std::nullopt;
  return str(path);
}

int QtUi::runContextMenu(std::span<const std::string> items, int top, int left) {
  QMenu menu(dialogParent());
  for (const std::string& item : items)
    menu.addAction(qs(item));
  // The actions are added in the order of `items`, so the chosen action's index is the item's
  // index: with items {"Copy", "Paste"}, choosing Paste gives 1. Dismissing the menu gives -1.
  const QAction* chosen = menu.exec(QPoint(left, top));
  if (chosen == nullptr) return -1;
  return static_cast<int>(menu.actions().indexOf(chosen));
}

std::optional<Ui::SaveChoice> QtUi::saveAsPopup(std::string_view directory, std::string_view title,
                                                std::span<const std::string> types, int type) {
  QStringList filters;
  for (const std::string& t : types)
    filters << qs(t);
  QFileDialog dialog(dialogParent(), qs(title), qs(directory), filters.join(QStringLiteral(";;")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The program asks about replacing a file itself, in the words of its language file.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // A `type` outside the filters leaves the dialog's own first filter selected and sets no default
  // suffix.
  if (type >= 0 && type < filters.size()) dialog.selectNameFilter(filters.at(type));
  // The suffix of the type's pattern, e.g. "csv" of "(*.csv)".
  const auto suffixOf = [](const QString& filter) {
    // The last "*." is taken, so "Text (*.txt *.log)" gives "log". A filter with no "*." gives an
    // empty suffix.
    const qsizetype dot = filter.lastIndexOf(QStringLiteral("*."));
    if (dot < 0) return QString();
    QString suffix = filter.mid(dot + 2);
    if (const qsizetype close = suffix.indexOf(QLatin1Char(')')); close >= 0) {
      suffix.truncate(close);
    }
    return suffix;
  };
  if (type >= 0 && type < filters.size()) dialog.setDefaultSuffix(suffixOf(filters.at(type)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  if (path.isEmpty()) return std::nullopt;
  // When the dialog's filter is not one of `filters`, the caller's own `type` comes back.
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  return SaveChoice{str(path), chosen >= 0 ? static_cast<int>(chosen) : type};
}

void QtUi::setTimerPeriod(int milliseconds) {
  // A negative period counts as 0 and stops the timer. The period is kept even when the monitor
  // timer is not built.
  timerPeriod_ = std::max(0, milliseconds);
  Entry* e = find(Ctl::MonitorTimer);
  if (!e || !e->timer) return;
  if (timerPeriod_ > 0) {
    e->timer->start(timerPeriod_);
  } else {
    e->timer->stop();
  }
}

void QtUi::localizeNumbers(Entry& e) const {
  if (e.kind != CtlKind::Numeric || e.widget == nullptr) return;
  // Numeric fields write their numbers as the language does (a decimal comma in German); the
  // program still reads them as numbers.
  const QString locale = qs(runtimeWords_.locale);
  // For an empty locale or an English one, the C locale is used: a decimal point and no group
  // separators.
  const bool english = locale.isEmpty() || locale.startsWith(QStringLiteral("en"));
  e.widget->setLocale(english ? QLocale::c() : QLocale(locale));
}

void QtUi::setRuntimeWords(const RuntimeWords& words) {
  runtimeWords_ = words;
  translator_.reset();  // removes itself from the application
  const QString locale = qs(words.locale);
  const bool english = locale.isEmpty() || locale.startsWith(QStringLiteral("en"));
  // Every numeric field is set before the English return, so going back to English also puts
  // earlier localized fields back to the C locale.
  for (Entry& e : entries_)
    localizeNumbers(e);
  if (english) return;
  auto translator = std::make_unique<QTranslator>();
  // Loads Qt's "qtbase" translation for the locale from Qt's translations folder. If loading or
  // installing fails, translator_ stays empty and Qt's dialogs keep their English words.
  if (translator->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator.get())) {
    translator_ = std::move(translator);
  }
}

bool QtUi::openDocument(std::string_view path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(qs(path)));
}

int QtUi::run() {
  // A quit asked for before the loop runs is not lost: run returns 0 without entering the loop.
  if (quitRequested_) return 0;
  return QApplication::exec();
}

void QtUi::quit() {
  quitRequested_ = true;
  QCoreApplication::exit(0);
}

void QtUi::processEvents(int milliseconds) {
  // Windows repaint meanwhile; callbacks that fall due wait until the caller is done.
  gate::Hold hold;
  // Zero or less handles the pending events once. A positive time runs a local loop that the
  // single-shot timer ends after that many milliseconds.
  if (milliseconds <= 0) {
    QCoreApplication::processEvents();
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace quilm::qt
