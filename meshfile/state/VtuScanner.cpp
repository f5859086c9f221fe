/*
 * Reads the text once from front to back through a single cursor, keeping names, attribute values
 * and array contents as views instead of copies. Run repeats Step, which deals with the text
 * before the next '<' and then hands the tag to Skip, Close or Open. Open creates any record
 * through Begin and then fills it attribute by attribute through Attribute and Take. The stack of
 * open names decides where text may stand and which closing tag fits. A non-empty error ends the
 * loop, and what was collected until then is still returned.
 */
#include "VtuScanner.h"

#include <charconv>

namespace {

constexpr std::size_t kMaxDepth = 16; // VTKFile > UnstructuredGrid > Piece > PointData > DataArray

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '-' || c == '.';
}
bool AllSpace(std::string_view text) {
    for (const char c : text) {
        if (!IsSpace(c)) {
            return false;
        }
    }
    return true;
}

// A whole attribute value as a count; -2 when it is not one.
std::int64_t Count(std::string_view value) {
    // from_chars takes neither leading spaces nor a plus sign, and the end check refuses trailing
    // characters: "12" gives 12, while "", " 12", "12a" and "-3" give -2. That keeps a bad value
    // apart from the -1 of an attribute that was not given.
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (error != std::errc() || end != value.data() + value.size() || count < 0) {
        return -2;
    }
    return count;
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    VtuDocument Run() {
        // A step that does not fail moves m_at forward, so the loop ends.
        while (m_document.error.empty() && m_at < m_text.size()) {
            Step();
        }
        if (m_document.error.empty() && !m_open.empty()) {
            Fail("the file ends inside <" + std::string(m_open.back()) + ">");
        }
        // The result is moved out, so a Scanner is good for one Run.
        return std::move(m_document);
    }

private:
    void Fail(std::string message) {
        // The first error is kept. Begin can fail while Open goes on reading attributes, and a
        // later message must not hide the cause.
        if (m_document.error.empty()) {
            m_document.error = std::move(message);
        }
    }

    void Step() {
        const std::size_t tag = m_text.find('<', m_at);
        const std::string_view between =
            m_text.substr(m_at, (tag == std::string_view::npos ? m_text.size() : tag) - m_at);
        // An open DataArray means that arrays is not empty: Begin added the record before Open
        // pushed the name. No element may start inside an array, so back() is the record of the
        // open one.
        if (!m_open.empty() && m_open.back() == "DataArray") {
            m_document.arrays.back().content = between;
        } else if (!AllSpace(between)) {
            Fail("text outside an array");
            return;
        }
        if (tag == std::string_view::npos) {
            m_at = m_text.size();
            return;
        }
        m_at = tag;
        const std::string_view rest = m_text.substr(m_at);
        if (rest.starts_with("<?")) {
            Skip("?>", "declaration");
        } else if (rest.starts_with("<!--")) {
            Skip("-->", "comment");
        } else if (rest.starts_with("</")) {
            Close();
        } else {
            Open();
        }
    }

    void Skip(std::string_view terminator, const char* what) {
        const std::size_t end = m_text.find(terminator, m_at);
        if (end == std::string_view::npos) {
            Fail(std::string("unfinished ") + what);
            return;
        }
        m_at = end + terminator.size();
    }

    std::string_view Name() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && IsNameChar(m_text[m_at])) {
            ++m_at;
        }
        return m_text.substr(start, m_at - start);
    }
    void SkipSpaces() {
        while (m_at < m_text.size() && IsSpace(m_text[m_at])) {
            ++m_at;
        }
    }

    void Close() {
        m_at += 2;
        const std::string_view name = Name();
        SkipSpaces();
        if (m_at >= m_text.size() || m_text[m_at] != '>') {
            Fail("unfinished closing tag");
            return;
        }
        ++m_at;
        // Only the innermost element may close: in <Piece><Points></Piece> the last tag fails
        // because Points is still open.
        if (m_open.empty() || m_open.back() != name) {
            Fail("</" + std::string(name) + "> closes nothing open");
            return;
        }
        m_open.pop_back();
    }

    void Open() {
        ++m_at;
        const std::string_view name = Name();
        // Markup such as <!DOCTYPE also ends here, since '!' is not a name character.
        if (name.empty()) {
            Fail("a '<' that starts no element");
            return;
        }
        if (name == "AppendedData") {
            Fail("appended data: only states in ASCII are read");
            return;
        }
        // Must come before the attributes, because Take writes into the record made here, and
        // before the push below, so that m_open.back() is still the parent and gives the array's
        // section.
        Begin(name);
        bool selfClosing = false;
        for (;;) {
            SkipSpaces();
            if (m_at >= m_text.size()) {
                Fail("unfinished <" + std::string(name) + ">");
                return;
            }
            if (m_text[m_at] == '>') {
                ++m_at;
                break;
            }
            if (m_text.substr(m_at).starts_with("/>")) {
                m_at += 2;
                selfClosing = true;
                break;
            }
            if (!Attribute(name)) {
                return;
            }
        }
        // The new name is not pushed yet, so back() is the parent. Standing before the selfClosing
        // test, this also refuses <X/> within an array.
        if (!m_open.empty() && m_open.back() == "DataArray") {
            Fail("an element inside an array");
            return;
        }
        if (!selfClosing) {
            // With 16 elements open, a 17th that needs a closing tag fails; a self-closing one is
            // never pushed and still passes.
            if (m_open.size() == kMaxDepth) {
                Fail("elements nested too deep");
                return;
            }
            m_open.push_back(name);
        }
    }

    void Begin(std::string_view name) {
        if (name == "VTKFile") {
            if (m_document.isVtkFile || !m_open.empty()) {
                Fail("a second <VTKFile>");
            }
            m_document.isVtkFile = true;
        } else if (name == "Piece") {
            // Pieces are only counted. With several, points and cells keep the last values read,
            // so a caller needs this count to tell whether they describe the whole file.
            ++m_document.pieces;
        } else if (name == "DataArray") {
            VtuArray array;
            array.section = m_open.empty() ? std::string_view() : m_open.back();
            m_document.arrays.push_back(array);
        }
    }

    // Reads name="value" of element `element`; false after an error.
    bool Attribute(std::string_view element) {
        const std::string_view key = Name();
        SkipSpaces();
        if (key.empty() || m_at >= m_text.size() || m_text[m_at] != '=') {
            Fail("a malformed attribute in <" + std::string(element) + ">");
            return false;
        }
        ++m_at;
        SkipSpaces();
        if (m_at >= m_text.size() || (m_text[m_at] != '"' && m_text[m_at] != '\'')) {
            Fail("an unquoted attribute in <" + std::string(element) + ">");
            return false;
        }
        // The value runs to the same kind of quote that opened it, so it may hold the other kind,
        // or a '>' that does not end the tag.
        const char quote = m_text[m_at++];
        const std::size_t end = m_text.find(quote, m_at);
        if (end == std::string_view::npos) {
            Fail("an unfinished attribute in <" + std::string(element) + ">");
            return false;
        }
        const std::string_view value = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        Take(element, key, value);
        return true;
    }

    // Values are stored as written, with entities such as &amp; left undecoded. Unknown attributes
    // are ignored, and a repeated one overwrites the earlier value.
    void Take(std::string_view element, std::string_view key, std::string_view value) {
        if (element == "VTKFile" && key == "type") {
            m_document.type = value;
        } else if (element == "Piece" && key == "NumberOfPoints") {
            m_document.points = Count(value);
        } else if (element == "Piece" && key == "NumberOfCells") {
            m_document.cells = Count(value);
        } else if (element == "DataArray") {
            VtuArray& array = m_document.arrays.back();
            if (key == "Name") {
                array.name = value;
            } else if (key == "type") {
                array.type = value;
            } else if (key == "format") {
                array.format = value;
            } else if (key == "NumberOfComponents") {
                array.components = Count(value);
            } else if (key == "NumberOfTuples") {
                array.tuples = Count(value);
            }
        }
    }

    std::string_view m_text;
    // Next character to read; never beyond m_text.size().
    std::size_t m_at = 0;
    std::vector<std::string_view> m_open; // names of the open elements, outermost first
    VtuDocument m_document;
};

} // namespace

VtuDocument ScanVtu(std::string_view text) {
    return Scanner(text).Run();
}
