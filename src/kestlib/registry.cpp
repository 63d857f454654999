#include "kestlib/registry.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>

#include <QBuffer>
#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include "kestlib/file.h"
#include "kestlib/notice.h"
#include "kestlib/text.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Marks a key that exists even when it holds no values yet.
const QString kMarker = QStringLiteral(".key");

// The settings file. Qt's own INI writer ignores a write that fails at the
// end (a full disk) and renames the cut file over the good one, so the file
// is encoded here and every byte is checked before the file is replaced.
// The encoding is Qt's INI syntax: texts quoted where needed,
// "@ByteArray(...)" for binary values, numbers bare.
namespace ini {

bool IsKeyChar(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

void AppendHex(QByteArray& out, unsigned value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

QByteArray EscapedKey(const QString& key) {
  QByteArray out;
  for (const QChar qc : key) {
    const char16_t c = qc.unicode();
    if (c == '/') {
      out += '\\';
    } else if (IsKeyChar(c)) {
      out += static_cast<char>(c);
    } else if (c <= 0xFF) {
      out += '%';
      AppendHex(out, c, 2);
    } else {
      out += "%U";
      AppendHex(out, c, 4);
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// True when `text` is plain ASCII without the bytes that escape: it then
// reads as it stands, which is the common case and saves a conversion per
// character.
bool Plain(const QByteArray& text, const char* escapes) {
  for (const char ch : text) {
    if (static_cast<unsigned char>(ch) >= 0x80 || std::strchr(escapes, ch) != nullptr) return false;
  }
  return true;
}

QString UnescapedKey(const QByteArray& text) {
  if (Plain(text, "\\%")) return QString::fromLatin1(text);
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      out += QLatin1Char('/');
      continue;
    }
    if (c == '%') {
      const bool wide = i + 1 < text.size() && text[i + 1] == 'U';
      const int digits = wide ? 4 : 2;
      const qsizetype start = i + (wide ? 2 : 1);
      unsigned value = 0;
      bool ok = start + digits <= text.size();
      for (int k = 0; ok && k < digits; ++k) {
        const int h = HexValue(text[start + k]);
        ok = h >= 0;
        value = value * 16 + static_cast<unsigned>(h);
      }
      if (ok) {
        out += QChar(static_cast<char16_t>(value));
        i = start + digits - 1;
        continue;
      }
    }
    // Raw bytes are UTF-8; gather a whole sequence before decoding.
    qsizetype end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    out += QString::fromUtf8(text.constData() + i, end - i);
    i = end - 1;
  }
  return out;
}

// Bytes inside double quotes. Raw bytes from 0x80 are taken as UTF-8 when
// `utf8`, else escaped; \x escapes read every hex digit that follows, so a
// hex digit right after one is escaped too.
void AppendQuoted(QByteArray& out, const QByteArray& bytes, bool utf8) {
  bool afterHex = false;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    const bool plain = (b >= 0x20 && b < 0x7F) || (utf8 && b >= 0x80);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
      afterHex = false;
    } else if (ch == '\n' || ch == '\r' || ch == '\t') {
      out += ch == '\n' ? "\\n" : ch == '\r' ? "\\r" : "\\t";
      afterHex = false;
    } else if (plain && !(afterHex && HexValue(ch) >= 0)) {
      out += ch;
      afterHex = false;
    } else {
      out += "\\x";
      AppendHex(out, b, 2);
      afterHex = true;
    }
  }
}

// Texts that Qt's reader takes back as they are, without quotes.
bool Bare(const QByteArray& text) {
  if (!text.isEmpty() && (text.front() == ' ' || text.back() == ' ')) return false;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7F || std::strchr("\"\\;,=#", ch) != nullptr) return false;
  }
  return true;
}

QByteArray EncodedValue(const QVariant& value) {
  QByteArray out = "\"";
  if (value.typeId() == QMetaType::QByteArray) {
    out += "@ByteArray(";
    AppendQuoted(out, value.toByteArray(), false);
    out += ")\"";
    return out;
  }
  QByteArray text = value.toString().toUtf8();
  // A leading '@' marks a typed value; a text keeps its own by doubling it.
  if (text.startsWith('@')) text.prepend('@');
  if (Bare(text)) return text;
  AppendQuoted(out, text, true);
  out += '"';
  return out;
}

// A value as Qt's INI reader sees it: quotes group, backslashes escape,
// unquoted space at either end is dropped.
QString UnescapedValue(const QByteArray& text) {
  if (Plain(text, "\"\\")) return QString::fromLatin1(text);
  QString out;
  QByteArray pending;
  auto flush = [&] {
    out += QString::fromUtf8(pending);
    pending.clear();
  };
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c != '\\' || i + 1 >= text.size()) {
      pending += c;
      continue;
    }
    const char e = text[++i];
    const char* named = "a\ab\bf\fn\nr\rt\tv\v";
    const char* hit = std::strchr(named, e);
    if (e != '\0' && hit != nullptr && (hit - named) % 2 == 0) {
      pending += hit[1];
    } else if (e == 'x' || (e >= '0' && e <= '7')) {
      const int base = e == 'x' ? 16 : 8;
      unsigned value = e == 'x' ? 0 : static_cast<unsigned>(e - '0');
      while (i + 1 < text.size()) {
        const int d = HexValue(text[i + 1]);
        if (d < 0 || d >= base) break;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        ++i;
      }
      flush();
      // Half of a surrogate pair alone is no character; it could not be
      // written back as it was read.
      const auto unit = static_cast<char16_t>(value & 0xFFFF);
      out += QChar::isSurrogate(unit) ? QChar(QChar::ReplacementCharacter) : QChar(unit);
    } else if (e != '\n' && e != '\r') {
      pending += e;
    }
  }
  flush();
  return out;
}

QVariant DecodedValue(const QByteArray& raw) {
  const QString text = UnescapedValue(raw.trimmed());
  if (text.startsWith(QLatin1String("@@"))) return text.mid(1);
  if (text.startsWith(QLatin1String("@ByteArray(")) && text.endsWith(QLatin1Char(')')))
    return text.mid(11, text.size() - 12).toLatin1();
  return text;
}

void Parse(const QByteArray& all, QSettings::SettingsMap& map) {
  QString section;
  for (qsizetype from = 0; from < all.size();) {
    qsizetype end = all.indexOf('\n', from);
    if (end < 0) end = all.size();
    const QByteArray line = all.mid(from, end - from).trimmed();
    from = end + 1;
    if (line.isEmpty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const qsizetype close = line.indexOf(']');
      const QByteArray name = line.mid(1, (close < 0 ? line.size() : close) - 1).trimmed();
      section = name.compare("general", Qt::CaseInsensitive) == 0 ? QString() : UnescapedKey(name) + QLatin1Char('/');
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0) continue;  // not a value line: skipped, the rest still counts
    // Keys as QSettings looks them up: no empty parts between slashes.
    QString key = section + UnescapedKey(line.left(equals).trimmed());
    if (key.startsWith(QLatin1Char('/')) || key.endsWith(QLatin1Char('/')) || key.contains(QLatin1String("//")))
      key = key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    if (!key.isEmpty()) map.insert(key, DecodedValue(line.mid(equals + 1)));
  }
}

// The file as read and parsed by clRegistryKey::Prefetch.
struct Parsed {
  QByteArray bytes;
  QSettings::SettingsMap map;
};

std::future<Parsed>& Prefetched() {
  static std::future<Parsed> prefetched;
  return prefetched;
}

// The values parsed ahead, when they were parsed from exactly `bytes`.
bool TakePrefetched(const QByteArray& bytes, QSettings::SettingsMap& map) {
  std::future<Parsed>& prefetched = Prefetched();
  if (!prefetched.valid()) return false;
  Parsed parsed = prefetched.get();
  if (parsed.bytes != bytes) return false;
  // Handed over whole: inserting value by value would cost as much as a
  // good part of the parse.
  if (map.isEmpty()) {
    map = std::move(parsed.map);
  } else {
    map.insert(parsed.map);
  }
  return true;
}

bool Read(QIODevice& device, QSettings::SettingsMap& map) {
  const QByteArray all = device.readAll();
  if (!TakePrefetched(all, map)) Parse(all, map);
  return true;
}

bool Write(QIODevice& device, const QSettings::SettingsMap& map) {
  // Qt's layout: the first part of a key names the section and the rest
  // stays on the line, so Qt's reader, which looks a value up in the nearest
  // section before it, finds every value.
  QMap<QString, QList<QSettings::SettingsMap::const_iterator>> sections;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
    sections[slash < 0 ? QString() : it.key().left(slash)].append(it);
  }
  QByteArray text;
  for (auto s = sections.constBegin(); s != sections.constEnd(); ++s) {
    if (!text.isEmpty()) text += '\n';
    QByteArray name = s.key().isEmpty() ? QByteArray("General") : EscapedKey(s.key());
    if (name.compare("general", Qt::CaseInsensitive) == 0 && !s.key().isEmpty()) name = "%47" + name.mid(1);
    text += '[' + name + "]\n";
    for (const auto& it : s.value()) {
      const QString rest = s.key().isEmpty() ? it.key() : it.key().mid(s.key().size() + 1);
      text += EscapedKey(rest) + '=' + EncodedValue(it.value()) + '\n';
    }
  }
  // Every byte must arrive; anything less and the old file stays.
  if (device.write(text) != text.size()) return false;
  auto* file = qobject_cast<QFileDevice*>(&device);
  return file == nullptr || file->flush();
}

}  // namespace ini

#ifndef _WIN32
std::unique_ptr<QSettings>& StoreObject() {
  static std::unique_ptr<QSettings> store;
  return store;
}

// The settings are read with the toolkit's file access, which would wait
// for ever on a FIFO. Anything at the file's place that is not a regular
// file is set aside (renamed, never removed) before the file is read.
// When even that fails, the values live in memory only and every write
// fails, which the player hears of.
QString UsablePath(const QString& path) {
  const std::string file = path.toStdString();
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return path;
  const std::string aside = kest::SetAside(file);
  if (!aside.empty()) {
    kest::Notice(kest::Format("The settings file \"%s\" could not be read. It has been kept as \"%s\", "
                              "and the settings start from their defaults.",
                              file.c_str(), aside.c_str()));
    return path;
  }
  kest::Notice(kest::Format("The settings file \"%s\" cannot be read or replaced. "
                            "Settings changed now are lost when the program ends.",
                            file.c_str()));
  return QString();  // a store without a file: reads nothing, every write fails
}
#endif

QSettings& Store() {
#ifdef _WIN32
  static QSettings store(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
  return store;
#else
  static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), ini::Read, ini::Write);
  static QString wanted;  // the file the store stands for
  std::unique_ptr<QSettings>& store = StoreObject();
  const QString path = QString::fromStdString(clRegistryKey::FilePath());
  // A file found unusable before stays so: the values live in memory.
  if (store && wanted == path && store->fileName().isEmpty()) return *store;
  // Looked at on every use: the store reads the file again when it changed.
  const QString usable = UsablePath(path);
  if (!store || wanted != path || store->fileName() != usable) {
    // The configuration folder can change between tests; follow it.
    if (store) store->sync();
    store.reset();
    store = std::make_unique<QSettings>(usable, format);
    wanted = path;
  }
  return *store;
#endif
}

// The store a value of an open key is read from. Opening the key looked at
// the file and read it again if it had changed; values then come from
// memory, so a list that reads hundreds of them does not look at the file
// (and work out where it lives) for each one.
QSettings& ReadStore() {
#ifndef _WIN32
  if (std::unique_ptr<QSettings>& store = StoreObject()) return *store;
#endif
  return Store();
}

// The player hears once that settings cannot be written, and again only
// after a write has worked in between.
void TellWriteFailure(bool failed) {
  static bool told = false;
  if (!failed) {
    told = false;
    return;
  }
  if (told) return;
  told = true;
  kest::Notice(kest::Format("The settings could not be saved to \"%s\". The disk may be full or the folder "
                            "may not be writable; settings changed now may be lost when the program ends.",
                            clRegistryKey::FilePath().c_str()));
}

// Writes what is pending; false when it did not reach the disk.
bool WriteStore() {
  Store().sync();
  if (Store().status() == QSettings::NoError) return true;
#ifdef _WIN32
  return false;
#else
  // A store without a file can never write; its values live only in it.
  if (Store().fileName().isEmpty()) return false;
  // A QSettings keeps the first error it met. A fresh one still holds the
  // unwritten values (they are tried again with the next write) and tells
  // whether they can be written now.
  StoreObject().reset();
  Store().sync();
  if (Store().status() == QSettings::NoError) return true;
  StoreObject().reset();
  return false;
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

// Another program (the game, the screen saver, its setup) may have written
// the file since it was read: look again, as the registry would show it.
// When nothing is pending and the file is unchanged this is one stat call.
void Refresh() { Store().sync(); }

}  // namespace

std::string clRegistryKey::FilePath() {
#ifdef _WIN32
  return {};
#else
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return (base + QStringLiteral("/Vantrel/TSLN.ini")).toStdString();
#endif
}

void clRegistryKey::Prefetch() {
#ifndef _WIN32
  // Settings files are a few dozen kilobytes; anything far larger, or not a
  // regular file, is left to the store, which sets it aside or reads it.
  constexpr int64_t kLargest = 16 << 20;
  const std::string path = FilePath();
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargest) return;
  // No toolkit object on the worker: this may run before the application
  // object, and the toolkit takes the first thread that makes one for its
  // main thread.
  ini::Prefetched() = std::async(std::launch::async, [path] {
    ini::Parsed parsed;
    clFile file;
    if (!file.Open(path)) return parsed;
    const std::unique_ptr<clMemory> bytes = file.ReadAll(kLargest);
    if (!bytes) return parsed;
    parsed.bytes = QByteArray(reinterpret_cast<const char*>(bytes->Data()), bytes->Size() - 1);
    ini::Parse(parsed.bytes, parsed.map);
    return parsed;
  });
#endif
}

void clRegistryKey::WaitForPrefetch() {
  if (ini::Prefetched().valid()) ini::Prefetched().wait();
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
  Refresh();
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
  if (group.isEmpty()) return false;
  Refresh();
  if (!GroupExists(group)) return false;
  group_ = group.toStdString();
  open_ = true;
  writable_ = false;
  return true;
}

bool clRegistryKey::Close() {
  bool ok = true;
  if (open_ && dirty_) {
    ok = WriteStore();
    TellWriteFailure(!ok);
  }
  open_ = writable_ = dirty_ = false;
  group_.clear();
  return ok;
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
  const QVariant v = ReadStore().value(Key(group_, name));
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
  const QVariant v = ReadStore().value(Key(group_, name));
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
  const QVariant v = ReadStore().value(Key(group_, name));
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

std::vector<std::string> clRegistryKey::SubKeys() const {
  std::vector<std::string> names;
  if (!open_) return names;
  QSettings& s = Store();
  s.beginGroup(QString::fromStdString(group_));
  QStringList groups = s.childGroups();
  s.endGroup();
  groups.sort(Qt::CaseInsensitive);
  names.reserve(static_cast<std::size_t>(groups.size()));
  for (const QString& group : groups) names.push_back(kest::Truncate(NameFromKey(group.toStdString()), 64));
  return names;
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

bool kest::SettingsTextRoundTrips(const std::string& text) {
  QByteArray bytes = QByteArray::fromStdString(text);
  QBuffer first(&bytes);
  QSettings::SettingsMap decoded;
  if (!first.open(QIODevice::ReadOnly) || !ini::Read(first, decoded)) return false;
  QByteArray encoded;
  QBuffer second(&encoded);
  if (!second.open(QIODevice::WriteOnly) || !ini::Write(second, decoded)) return false;
  second.close();
  QSettings::SettingsMap again;
  if (!second.open(QIODevice::ReadOnly) || !ini::Read(second, again)) return false;
  return again == decoded;
}
