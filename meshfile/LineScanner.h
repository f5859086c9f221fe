#pragma once

// A cursor over one line of a mesh-definition file that reads the pieces the
// file format is written in: decimal integers, decimal numbers, words and
// literal characters. Each piece behaves like the matching scanf directive
// (%d, %f, %s, a literal) in the "C" locale, with two differences that keep
// bad input harmless: the decimal point is always '.', whatever locale the
// process runs in, and an integer too large for int saturates instead of
// being undefined.
//
// A failed read leaves the cursor where it was and the output untouched.
class CLineScanner {
public:
    explicit CLineScanner(const char* text) : m_position(text) {}

    // %d: optional white space, an optional sign, at least one decimal digit.
    // Values beyond the int range become INT_MIN or INT_MAX.
    bool Integer(int& value);
    // %f: optional white space, an optional sign, then a decimal number with
    // optional point and exponent. Only finite single-precision values are
    // read: "inf", "nan" and numbers beyond the float range fail; a number
    // too small for float reads as its nearest float (0 or subnormal).
    bool Number(float& value);
    // %s without storing: optional white space, then at least one
    // non-white-space character, up to the next white space.
    bool Word();
    // A literal character of a pattern: exactly `c` at the cursor.
    bool Literal(char c);
    // A blank in a pattern: any amount of white space, including none.
    void Spaces();
    // The character at the cursor, which is then passed (%c); fails at the end of the text.
    bool Character(char& c);

    const char* Position() const { return m_position; }

private:
    const char* m_position;
};

// White space as the "C" locale's isspace sees it.
inline bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
