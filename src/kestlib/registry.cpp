#include "kestlib/registry.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include "kestlib/text.h"

namespace {

// Marks a key that exists even when it holds no values yet.
const QString kMarker = QStringLiteral(".key");

QSettings& Store() {
#ifdef _WIN32
  static QSettings store(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
#else
  static std::unique_ptr<QSettings> store;
  const QString path = QString::fromStdString(clRegistryKey::FilePath());
  if (!store || store->fileName() != path) {
    // The configuration folder can change between tests; follow it.
    if (store) store->sync();
    store = std::make_unique<QSettings>(path, QSettings::IniFormat);
  }
  return *store;
#endif
#ifdef _WIN32
  return store;
#endif
}

QString GroupOf(const std::string& path) {
  std::string g = path;
  std::replace(g.begin(), g.end(), '\\', '/');
  while (!g.empty() && g.back() == '/') g.pop_back();
  return QString::fromStdString(g);
}

QString Key(const std::string& group, const std::string& name) {
  return QString::fromStdString(group) + QLatin1Char('/') + QString::fromStdString(clRegistryKey::KeyName(name));
}

bool GroupExists(const QString& group) {
  QSettings& s = Store();
  if (s.contains(group + QLatin1Char('/') + kMarker)) return true;
  s.beginGroup(group);
  const bool any = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
  s.endGroup();
  return any;
}

}  // namespace

std::string clRegistryKey::FilePath() {
#ifdef _WIN32
  return {};
#else
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return (base + QStringLiteral("/Vantrel/TSLN.ini")).toStdString();
#endif
}

std::string clRegistryKey::KeyName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '%') {
      out += kest::Format("%%%02X", static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out;
}

std::string clRegistryKey::NameFromKey(const std::string& key) {
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] == '%' && i + 2 < key.size() && std::isxdigit(static_cast<unsigned char>(key[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(key[i + 2]))) {
      out += static_cast<char>(std::stoi(key.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += key[i];
    }
  }
  return out;
}

bool clRegistryKey::Create(const std::string& path) {
  Close();
  group_ = GroupOf(path).toStdString();
  if (group_.empty()) return false;
  QSettings& s = Store();
  const QString marker = QString::fromStdString(group_) + QLatin1Char('/') + kMarker;
  if (!s.contains(marker)) {
    s.setValue(marker, 1);
    dirty_ = true;
  }
  open_ = writable_ = true;
  return true;
}

bool clRegistryKey::Open(const std::string& path) {
  Close();
  const QString group = GroupOf(path);
  if (group.isEmpty() || !GroupExists(group)) return false;
  group_ = group.toStdString();
  open_ = true;
  writable_ = false;
  return true;
}

void clRegistryKey::Close() {
  if (open_ && dirty_) Store().sync();
  open_ = writable_ = dirty_ = false;
  group_.clear();
}

bool clRegistryKey::ReadBool(const std::string& name, uint8_t& value) const {
  uint32_t v = 0;
  if (!ReadDword(name, v)) return false;
  value = v != 0 ? 1 : 0;
  return true;
}

bool clRegistryKey::ReadBool(const std::string& name, bool& value) const {
  uint8_t b = value ? 1 : 0;
  if (!ReadBool(name, b)) return false;
  value = b != 0;
  return true;
}

bool clRegistryKey::ReadDword(const std::string& name, uint32_t& value) const {
  if (!open_) return false;
  const QVariant v = Store().value(Key(group_, name));
  if (!v.isValid()) return false;
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  if (!ok) return false;
  value = static_cast<uint32_t>(n);
  return true;
}

bool clRegistryKey::ReadDword(const std::string& name, int32_t& value) const {
  uint32_t v = static_cast<uint32_t>(value);
  if (!ReadDword(name, v)) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool clRegistryKey::ReadData(const std::string& name, void* buffer, int size) const {
  if (!open_ || size <= 0) return false;
  const QVariant v = Store().value(Key(group_, name));
  if (!v.isValid()) return false;
  QByteArray bytes;
  if (v.typeId() == QMetaType::QByteArray) {
    bytes = v.toByteArray();
  } else {
    bytes = v.toString().toUtf8();
    bytes.append('\0');
  }
  // Like the registry, a value larger than the buffer is not read at all.
  if (bytes.size() > size) return false;
  std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

bool clRegistryKey::ReadString(const std::string& name, std::string& value, std::size_t capacity) const {
  if (!open_) return false;
  const QVariant v = Store().value(Key(group_, name));
  if (!v.isValid()) return false;
  const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
  value = kest::Truncate(std::string(bytes.constData(), strnlen(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
                         capacity);
  return true;
}

bool clRegistryKey::WriteBool(const std::string& name, bool value) { return WriteDword(name, value ? 1u : 0u); }

bool clRegistryKey::WriteDword(const std::string& name, uint32_t value) {
  if (!writable_) return false;
  Store().setValue(Key(group_, name), static_cast<qulonglong>(value));
  dirty_ = true;
  return true;
}

bool clRegistryKey::WriteString(const std::string& name, const std::string& text) {
  if (!writable_) return false;
  Store().setValue(Key(group_, name), QString::fromStdString(text));
  dirty_ = true;
  return true;
}

bool clRegistryKey::WriteBinary(const std::string& name, const void* bytes, int length) {
  if (!writable_ || length < 0) return false;
  Store().setValue(Key(group_, name), QByteArray(static_cast<const char*>(bytes), length));
  dirty_ = true;
  return true;
}

bool clRegistryKey::EnumerateSubKey(int index, std::string& name) const {
  if (!open_ || index < 0) return false;
  QSettings& s = Store();
  s.beginGroup(QString::fromStdString(group_));
  QStringList groups = s.childGroups();
  s.endGroup();
  groups.sort(Qt::CaseInsensitive);
  if (index >= groups.size()) return false;
  name = kest::Truncate(NameFromKey(groups[index].toStdString()), 64);
  return true;
}

bool clRegistryKey::DeleteValue(const std::string& name) {
  if (!writable_) return false;
  Store().remove(Key(group_, name));
  dirty_ = true;
  return true;
}

bool clRegistryKey::DeleteSubKey(const std::string& name) {
  if (!writable_) return false;
  QSettings& s = Store();
  const QString sub = QString::fromStdString(group_) + QLatin1Char('/') + QString::fromStdString(KeyName(name));
  s.beginGroup(sub);
  const bool hasChildren = !s.childGroups().isEmpty();
  s.endGroup();
  if (hasChildren || !GroupExists(sub)) return false;
  s.remove(sub);
  dirty_ = true;
  return true;
}
