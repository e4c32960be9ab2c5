// The About box: the maker's name, the version read from the executable,
// its picture, the copyright line and the maker's web address as a link.
// Modal; the About command creates a new box for every showing and frees it
// afterwards, so the version and the picture are read anew each time.
#pragma once

#include <QDialog>

#include <cstdint>

#include "platform/PlatformServices.h"

class QFrame;
class QLabel;
class QPushButton;

namespace extscan {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  // The maker's web address: the link's caption and where it leads.
  static const char kWebAddress[];
  static const char kCopyright[];

  // executablePath: the program whose version and picture are shown (the
  // running one). The link goes through the launcher; a failed hand-off is
  // reported through the message boxes. Runs FormCreate.
  TAboutBox(IProgramLauncher& launcher, IMessageBoxes& messages, const QString& executablePath,
            QWidget* owner = nullptr);
  ~TAboutBox() override;

  // The four numbers of the file's version note; false and four zeros when
  // the file has none (see extscan::GetFileVersion).
  bool GetFileVersion(const QString& FileName, uint16_t& Major, uint16_t& Minor, uint16_t& Release,
                      uint16_t& Build) const;

  QFrame* Panel1 = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* Copyright = nullptr;
  QLabel* Comments = nullptr;
  QPushButton* OKButton = nullptr;

 public slots:
  void FormCreate();
  void CommentsClick();
  void CommentsMouseEnter();
  void CommentsMouseLeave();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void LoadPicture(const QString& path);

  IProgramLauncher& launcher_;
  IMessageBoxes& messages_;
  QString executablePath_;
  bool handCursor_ = false;  // the hand cursor is ours to take back
};

}  // namespace extscan
