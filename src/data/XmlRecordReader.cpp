/*
 * Turns the text of a data file into positional fields and passes them record by record to a
 * callback. ReadXmlRecords parses the whole text, gathers each child element's attribute values in
 * document order and wraps them in an XmlFields cursor, which the callback advances by reading.
 * The values point into the parsed document, so a callback must copy what it keeps.
 */
#include "data/XmlRecordReader.h"

#include <tinyxml2.h>

#include <climits>
#include <cstdlib>

int XmlToInt(const char* text) {
    if (text == nullptr) return 0;
    long value = std::strtol(text, nullptr, 10);
    // Where long has 64 bits these checks do the clamping; where it has 32, strtol already stops
    // at the limits.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

const char* XmlFields::Raw() {
    if (m_next >= m_values.size()) return "";
    return m_values[m_next++];
}

XmlLoadResult ReadXmlRecords(const char* text, const char* fileName, std::size_t fieldCount,
                             const XmlRecordFn& read, const XmlReportFn& report) {
    const std::string file = fileName != nullptr ? fileName : "(unnamed data file)";
    if (text == nullptr) return XmlLoadResult::Fail(file + ": no text to read");

    tinyxml2::XMLDocument document;
    if (document.Parse(text) != tinyxml2::XML_SUCCESS) {
        return XmlLoadResult::Fail(file + ": not a well-formed XML document (line " +
                                   std::to_string(document.ErrorLineNum()) + ": " +
                                   tinyxml2::XMLDocument::ErrorIDToName(document.ErrorID()) + ")");
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr) return XmlLoadResult::Fail(file + ": has no root element");

    std::vector<const char*> values;
    int position = 0;
    for (const tinyxml2::XMLElement* record = root->FirstChildElement(); record != nullptr;
         record = record->NextSiblingElement()) {
        // Counts from 1 and includes skipped records, so a reported position matches the file.
        ++position;
        values.clear();
        for (const tinyxml2::XMLAttribute* a = record->FirstAttribute(); a != nullptr;
             a = a->Next()) {
            values.push_back(a->Value());
        }
        // Attributes beyond fieldCount are accepted.
        if (values.size() < fieldCount) {
            report(file + ": record " + std::to_string(position) + " (line " +
                   std::to_string(record->GetLineNum()) + ") has " + std::to_string(values.size()) +
                   " of " + std::to_string(fieldCount) + " attributes; skipped");
            continue;
        }
        XmlFields fields(values);
        read(fields);
    }
    return XmlLoadResult::Ok();
}
