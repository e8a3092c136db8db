#pragma once
// Walks the records of one data file: every child element of the root is a
// record, and its attributes are taken strictly by position (names ignored).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "data/XmlLoadResult.h"

// The decimal conversion used for every number of the data files: leading
// blanks, an optional sign, digits up to the first non-digit; no digits give
// 0. Values beyond 32 bits saturate.
int XmlToInt(const char* text);

// The attribute values of one record, handed out in order. The reader checks
// the count before a record is read, so a table never asks past the end; if
// it did, it would get 0 or an empty text.
class XmlFields {
public:
    explicit XmlFields(const std::vector<const char*>& values) : m_values(values) {}
    const char* Raw();
    int Int() { return XmlToInt(Raw()); }
    std::string Text() { return Raw(); }
    void Into(int& value) { value = Int(); }
    void Into(std::string& value) { value = Text(); }

private:
    const std::vector<const char*>& m_values;
    std::size_t m_next = 0;
};

// Reads the next attributes, in order, into the given int or text members.
template <typename Record, typename... Members>
void ReadFields(XmlFields& fields, Record& record, Members... members) {
    (fields.Into(record.*members), ...);
}

using XmlRecordFn = std::function<void(XmlFields& fields)>;
using XmlReportFn = std::function<void(const std::string& line)>;

// Parses `text` and calls `read` for each record carrying at least
// `fieldCount` attributes. Shorter records are skipped and reported once
// through `report`, with the file name and the record's position. Fails, with
// a message naming `fileName`, when the text is not a well-formed document.
XmlLoadResult ReadXmlRecords(const char* text, const char* fileName, std::size_t fieldCount,
                             const XmlRecordFn& read, const XmlReportFn& report);
