// What the window tests share to reach a window's parts and a folder's bytes as a user's tools
// would: a widget by its object name, and every file of a folder with its bytes.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <filesystem>
#include <map>
#include <string>

#include "testkit/temp_folder.h"

namespace glyphdot::testkit {

// The widget of type `Widget` named `name` below `parent`; the test ends when there is none.
template <class Widget>
Widget* Child(const QObject& parent, const QString& name) {
  auto* child = parent.findChild<Widget*>(name);
  if (child == nullptr) qFatal("there is no %s", qPrintable(name));
  return child;
}
template <class Widget>
Widget* Child(const QObject& parent, const char* name) {
  return Child<Widget>(parent, QString::fromLatin1(name));
}

// Every file of `folder` by name, with its bytes: what a test holds a folder to.
inline std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return files;
}

}  // namespace glyphdot::testkit
