/*
 * Turns an XML map document into a list of tile places, and lists the names of the maps it holds.
 * Parse and Names each put their own reader over the caller's bytes, step into the root with
 * EnterRoot and walk its children. Parse hands the chosen <map> to a MapReader, which moves that
 * same reader on, fills a local vector and leaves an error text if it fails. `out` is therefore
 * changed only once a map was read in full. Reading stops at the end of that map, so whatever
 * follows it is not checked.
 */
#include "matching/gnomemap.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

#include "kestlib/text.h"
#include "matching/layoutfile.h"

namespace gnomemap {
namespace {

// Added before Fill rounds a span down, so that a span of 2.9999999999 left by rounding still
// counts as 3.
constexpr double kEpsilon = 1e-9;

// Stops the reader at the start of the root element. False when the text
// is not XML or its root is not <mahjongg>.
bool EnterRoot(QXmlStreamReader& xml) {
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    // The first start element is the root, so the answer is final here; a prolog or comment before
    // it is passed over.
    if (token == QXmlStreamReader::StartElement) return xml.name() == u"mahjongg";
    if (token == QXmlStreamReader::Invalid) return false;
  }
  return false;
}

// A missing attribute and an empty one both give "".
std::string NameAttribute(const QXmlStreamReader& xml) {
  return xml.attributes().value(QLatin1String("name")).toString().toStdString();
}

// Reads one map's elements into places; the reader stands on <map>.
class MapReader {
 public:
  // Keeps references only, so the reader, the vector and the error string must outlive this
  // object.
  MapReader(QXmlStreamReader& xml, std::vector<clPlacePosition>& places, std::string& error)
      : xml_(xml), places_(places), error_(error) {}

  bool ReadMap() {
    while (xml_.readNextStartElement()) {
      if (xml_.name() == u"layer") {
        // A layer without a z counts as level 0.
        std::optional<double> z = Number("z", true);
        if (!z) return false;
        if (!ReadElements(*z)) return false;
      } else if (!ReadElement(0.0)) {
        return false;
      }
    }
    // readNextStartElement returns false at the closing tag and on malformed XML alike, so
    // hasError has to tell them apart. In the malformed case error_ may still be empty, and Parse
    // then falls back to XmlError.
    return !xml_.hasError();
  }

 private:
  // The children of a layer, all at its level unless they say otherwise.
  bool ReadElements(double layerZ) {
    // A <layer> inside a layer goes to ReadElement and is refused there, so layers cannot be
    // nested.
    while (xml_.readNextStartElement()) {
      if (!ReadElement(layerZ)) return false;
    }
    return !xml_.hasError();
  }

  // Treats every shape as a rectangle for Fill: a tile has equal ends both ways, a row in y, a
  // column in x. Each false return leaves a message in error_.
  bool ReadElement(double layerZ) {
    const auto name = xml_.name();
    if (name != u"tile" && name != u"row" && name != u"column" && name != u"block") {
      error_ = kest::Format("Line %lld: <%s> cannot stand here in a map.", static_cast<long long>(xml_.lineNumber()),
                            name.toString().left(40).toStdString().c_str());
      return false;
    }
    const std::optional<double> ownZ = Number("z", true, layerZ);
    if (!ownZ) return false;
    const double z = *ownZ;
    bool ok = false;
    if (name == u"tile") {
      // Both attributes are read before either is tested, so when both are bad the message that
      // remains is the one for y. The other shapes work the same way.
      const auto x = Number("x"), y = Number("y");
      ok = x && y && Fill(*x, *x, *y, *y, z);
    } else if (name == u"row") {
      const auto y = Number("y"), left = Number("left"), right = Number("right");
      ok = y && left && right && Fill(*left, *right, *y, *y, z);
    } else if (name == u"column") {
      const auto x = Number("x"), top = Number("top"), bottom = Number("bottom");
      ok = x && top && bottom && Fill(*x, *x, *top, *bottom, z);
    } else {
      const auto left = Number("left"), right = Number("right"), top = Number("top"), bottom = Number("bottom");
      ok = left && right && top && bottom && Fill(*left, *right, *top, *bottom, z);
    }
    if (!ok) return false;
    // Moves to the element's end tag and ignores anything nested in it. Without this the caller's
    // next readNextStartElement would meet that end tag, return false and end the loop after one
    // element.
    xml_.skipCurrentElement();
    return true;
  }

  // The attribute as a number inside the board's range. Missing: `fallback`
  // when optional, else an error.
  std::optional<double> Number(const char* attribute, bool optional = false, double fallback = 0.0) {
    const QLatin1String key(attribute);
    const long long line = xml_.lineNumber();
    const std::string element = xml_.name().toString().left(40).toStdString();
    const std::string attr = attribute;
    if (!xml_.attributes().hasAttribute(key)) {
      // The fallback is not range-checked: it is 0 or a layer's z that has already passed through
      // here.
      if (optional) return fallback;
      error_ = kest::Format("Line %lld: <%s> needs the attribute \"%s\".", line, element.c_str(), attr.c_str());
      return std::nullopt;
    }
    bool ok = false;
    const double value = xml_.attributes().value(key).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > kMaxCoordinate) {
      error_ = kest::Format("Line %lld: \"%s\" of <%s> is not a number from 0 to %g.", line, attr.c_str(),
                            element.c_str(), kMaxCoordinate);
      return std::nullopt;
    }
    return value;
  }

  // Whole-tile steps from one end to the other, both included.
  bool Fill(double left, double right, double top, double bottom, double z) {
    const long long line = xml_.lineNumber();
    if (right < left || bottom < top) {
      error_ = kest::Format("Line %lld: the <%s> ends before it starts.", line,
                            xml_.name().toString().left(40).toStdString().c_str());
      return false;
    }
    // A row from 1 to 4.5 has a span of 3.5, giving 3 + 1 = 4 columns at 1, 2, 3 and 4; the last
    // tile may stop short of the end. Equal ends give one.
    const auto columns = static_cast<std::size_t>(std::floor(right - left + kEpsilon)) + 1;
    const auto rows = static_cast<std::size_t>(std::floor(bottom - top + kEpsilon)) + 1;
    // Tested before anything is added. Coordinates from 0 to 200 limit a block to 201 x 201
    // places, so the product cannot overflow.
    if (places_.size() + columns * rows > static_cast<std::size_t>(layoutfile::kMaxPlaces)) {
      error_ = kest::Format("The map holds more than %d tiles.", layoutfile::kMaxPlaces);
      return false;
    }
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t c = 0; c < columns; ++c) {
        places_.push_back({left + static_cast<double>(c), top + static_cast<double>(r), z});
      }
    }
    return true;
  }

  QXmlStreamReader& xml_;
  std::vector<clPlacePosition>& places_;
  std::string& error_;
};

std::string XmlError(const QXmlStreamReader& xml) {
  return kest::Format("The map file is not well-formed XML (line %lld: %s).", static_cast<long long>(xml.lineNumber()),
                      xml.errorString().left(120).toStdString().c_str());
}

}  // namespace

clImportResult Parse(const char* text, std::size_t size, const std::string& mapName, const std::string& fallbackName,
                     clImportedLayout& out, std::string& error) {
  // fromRawData does not copy, so the caller's text must stay in place while the reader is in use.
  const QByteArray bytes = QByteArray::fromRawData(text, static_cast<qsizetype>(size));
  QXmlStreamReader xml(bytes);
  if (!EnterRoot(xml)) return clImportResult::kNotThisFormat;
  auto broken = [&](std::string text) {
    error = std::move(text);
    return clImportResult::kBroken;
  };
  while (xml.readNextStartElement()) {
    if (xml.name() != u"map") {
      // Whatever else the file keeps beside its maps is not ours to read.
      xml.skipCurrentElement();
      continue;
    }
    const std::string name = NameAttribute(xml);
    // With an empty mapName the first map is taken; otherwise the first whose name is exactly
    // equal.
    if (!mapName.empty() && name != mapName) {
      xml.skipCurrentElement();
      continue;
    }
    std::vector<clPlacePosition> places;
    std::string mapError;
    if (!MapReader(xml, places, mapError).ReadMap()) {
      return broken(mapError.empty() ? XmlError(xml) : mapError);
    }
    if (places.empty()) return broken("The map holds no tiles.");
    out.name = kest::Truncate(name.empty() ? fallbackName : name, layoutfile::kNameCapacity);
    out.places = std::move(places);
    out.warnings.clear();
    return clImportResult::kRead;
  }
  // The loop also ends on malformed XML, so that is reported before claiming that a map is absent.
  if (xml.hasError()) return broken(XmlError(xml));
  if (!mapName.empty())
    return broken(kest::Format("The file holds no map named \"%s\".", kest::Truncate(mapName, 64).c_str()));
  return broken("The file holds no map.");
}

// Malformed XML further on ends the loop quietly, and the names found up to there are returned.
std::vector<std::string> Names(const char* text, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(text, static_cast<qsizetype>(size));
  QXmlStreamReader xml(bytes);
  std::vector<std::string> names;
  if (!EnterRoot(xml)) return names;
  while (xml.readNextStartElement()) {
    if (xml.name() == u"map") names.push_back(NameAttribute(xml));
    // Skips the map's contents too, so that only direct children of the root are listed.
    xml.skipCurrentElement();
  }
  return names;
}

}  // namespace gnomemap
