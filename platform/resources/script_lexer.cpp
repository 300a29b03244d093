/*
 * Cuts a resource script into tokens, one for each call of next(). That call first skips blanks
 * and comments, then picks a reader by the first character, and the reader moves the shared
 * position past what it took. The position and the line counter only move forward; the one look
 * back is the check that '#' stands first on its line. The first error or the end of the source is
 * kept and handed out again by later calls, so the parser can go on asking without harm.
 */
#include "script_lexer.h"

#include "platform/common/hex_digit.h"

#include <cstdio>

namespace pm::res::script {

namespace {

// Plain range checks keep the result independent of the locale, and a byte above 0x7F can't be
// part of a name.
bool is_name_start(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The message travels as the token's text, and the parser later adds the line and file to it.
Token error_token(int line, std::string what)
{
    Token t;
    t.kind = TokenKind::Error;
    t.text = std::move(what);
    t.line = line;
    return t;
}

} // namespace

Token Lexer::next()
{
    if (finished_)
        return last_end_;

    // A default token has the kind End, so this becomes an Error only when a comment is left open.
    Token comment_error;
    skip_space_and_comments(comment_error);
    if (comment_error.kind == TokenKind::Error) {
        finished_ = true;
        last_end_ = comment_error;
        return comment_error;
    }

    Token t;
    t.line = line_;
    if (pos_ >= src_.size()) {
        t.kind = TokenKind::End;
        finished_ = true;
        last_end_ = t;
        return t;
    }

    const char c = src_[pos_];
    if (is_name_start(c)) {
        const std::size_t start = pos_;
        while (pos_ < src_.size() && (is_name_start(src_[pos_]) || is_digit(src_[pos_])))
            ++pos_;
        t.kind = TokenKind::Name;
        t.text = std::string(src_.substr(start, pos_ - start));
    } else if (is_digit(c) || (c == '-' && pos_ + 1 < src_.size() && is_digit(src_[pos_ + 1]))) {
        // A '-' gets here only with a digit right behind it; alone it ends up as an unexpected
        // character. There is no subtraction: 5-3 gives the two numbers 5 and -3.
        t = lex_number(line_);
    } else if (c == '"') {
        t = lex_text(line_);
    } else if (c == '\'') {
        t = lex_char(line_);
    } else if (c == '#' && at_line_start()) {
        t = lex_directive(line_);
    } else if (c == '{' || c == '}' || c == ',' || c == ';' || c == '|') {
        ++pos_;
        t.kind = TokenKind::Punct;
        t.text = std::string(1, c);
    } else {
        const auto byte = static_cast<unsigned char>(c);
        char buf[48];
        // Printable ASCII is shown as it is. Control and high bytes are given in hexadecimal to
        // keep the message readable.
        if (byte >= 0x21 && byte < 0x7f)
            std::snprintf(buf, sizeof buf, "unexpected character '%c'", c);
        else
            std::snprintf(buf, sizeof buf, "unexpected byte 0x%02X", byte);
        t = error_token(line_, buf);
    }

    if (t.kind == TokenKind::Error) {
        finished_ = true;
        last_end_ = t;
    }
    return t;
}

void Lexer::skip_space_and_comments(Token& error)
{
    while (pos_ < src_.size()) {
        const char c = src_[pos_];
        if (c == '\n') {
            ++line_;
            ++pos_;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++pos_;
        } else if (c == '/' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '/') {
            while (pos_ < src_.size() && src_[pos_] != '\n')
                ++pos_;
        } else if (c == '/' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '*') {
            // An unclosed comment runs to the end of the source, so the error names the line where
            // it was opened.
            const int start_line = line_;
            pos_ += 2;
            while (pos_ + 1 < src_.size() && !(src_[pos_] == '*' && src_[pos_ + 1] == '/')) {
                if (src_[pos_] == '\n')
                    ++line_;
                ++pos_;
            }
            if (pos_ + 1 >= src_.size()) {
                error = error_token(start_line, "comment not closed");
                pos_ = src_.size();
                return;
            }
            pos_ += 2;
        } else {
            return;
        }
    }
}

Token Lexer::lex_number(int line)
{
    Token t;
    t.kind = TokenKind::Number;
    t.line = line;
    const std::size_t start = pos_;
    bool negative = false;
    if (src_[pos_] == '-') {
        negative = true;
        ++pos_;
    }
    // Values beyond 32 bits are rejected here, so the arithmetic below can't overflow.
    constexpr std::int64_t limit = 0xFFFFFFFFLL;
    std::int64_t value = 0;
    bool too_large = false;
    if (src_[pos_] == '0' && pos_ + 1 < src_.size() && (src_[pos_ + 1] == 'x' || src_[pos_ + 1] == 'X')) {
        pos_ += 2;
        const std::size_t digits = pos_;
        while (pos_ < src_.size() && pm::hex_digit(src_[pos_]) >= 0) {
            value = value * 16 + pm::hex_digit(src_[pos_]);
            // The value is clamped but the loop reads on, so later steps stay small and the error
            // can quote the whole number.
            if (value > limit) {
                too_large = true;
                value = limit;
            }
            ++pos_;
        }
        if (pos_ == digits)
            return error_token(line, "hexadecimal number without digits");
    } else {
        while (pos_ < src_.size() && is_digit(src_[pos_])) {
            value = value * 10 + (src_[pos_] - '0');
            if (value > limit) {
                too_large = true;
                value = limit;
            }
            ++pos_;
        }
    }
    // A number may not run into a word: 12ab is refused as '12a' instead of becoming 12 and the
    // name ab.
    if (pos_ < src_.size() && (is_name_start(src_[pos_]) || is_digit(src_[pos_])))
        return error_token(line, "malformed number '" + std::string(src_.substr(start, pos_ + 1 - start)) + "'");
    if (too_large)
        return error_token(
            line, "number '" + std::string(src_.substr(start, pos_ - start)) + "' does not fit in 32 bits");
    t.number = negative ? -value : value;
    t.text = std::string(src_.substr(start, pos_ - start));
    return t;
}

// Expects pos_ to be inside the source, which both callers check first.
bool Lexer::read_escaped(unsigned char& out, std::string& error)
{
    const char c = src_[pos_];
    if (c != '\\') {
        out = static_cast<unsigned char>(c);
        ++pos_;
        return true;
    }
    if (pos_ + 1 >= src_.size()) {
        error = "escape at the end of the script";
        return false;
    }
    const char e = src_[pos_ + 1];
    pos_ += 2;
    switch (e) {
    case 't':
        out = '\t';
        return true;
    case 'n':
        out = '\n';
        return true;
    case 'r':
        out = '\r';
        return true;
    case '\\':
        out = '\\';
        return true;
    case '"':
        out = '"';
        return true;
    case '\'':
        out = '\'';
        return true;
    // Exactly two digits are taken: \x9C is 9 * 16 + 12 = 156, and \x41B is the byte 0x41 followed
    // by a plain B.
    case 'x': {
        const int hi = pos_ < src_.size() ? pm::hex_digit(src_[pos_]) : -1;
        const int lo = pos_ + 1 < src_.size() ? pm::hex_digit(src_[pos_ + 1]) : -1;
        if (hi < 0 || lo < 0) {
            error = "\\x needs two hexadecimal digits";
            return false;
        }
        pos_ += 2;
        out = static_cast<unsigned char>(hi * 16 + lo);
        return true;
    }
    default:
        error = std::string("unknown escape \\") + (static_cast<unsigned char>(e) >= 0x20 ? std::string(1, e) : "?");
        return false;
    }
}

Token Lexer::lex_text(int line)
{
    Token t;
    t.kind = TokenKind::Text;
    t.line = line;
    ++pos_; // opening quote
    for (;;) {
        // Tested before each character, so a raw line break can't get into a text; it has to be
        // written as \n.
        if (pos_ >= src_.size() || src_[pos_] == '\n')
            return error_token(line, "text not closed before the end of the line");
        if (src_[pos_] == '"') {
            ++pos_;
            return t;
        }
        unsigned char byte = 0;
        std::string error;
        if (!read_escaped(byte, error))
            return error_token(line, error);
        // Texts end at a NUL inside the program, so one in the middle would cut them short.
        if (byte == 0)
            return error_token(line, "NUL character in a text");
        t.text.push_back(static_cast<char>(byte));
    }
}

bool Lexer::at_line_start() const
{
    // Walks back over spaces and tabs. Reaching the start of the source counts as a line start
    // too, so a script may begin with a directive.
    for (std::size_t i = pos_; i > 0; --i) {
        const char before = src_[i - 1];
        if (before == '\n')
            return true;
        if (before != ' ' && before != '\t')
            return false;
    }
    return true;
}

// The directive's words are split by the parser, with a lexer of their own, so a
// directive never reaches past the end of its line.
Token Lexer::lex_directive(int line)
{
    Token t;
    t.kind = TokenKind::Directive;
    t.line = line;
    const std::size_t start = ++pos_; // past '#'
    // The newline is left for skip_space_and_comments, which counts it.
    while (pos_ < src_.size() && src_[pos_] != '\n')
        ++pos_;
    t.text = std::string(src_.substr(start, pos_ - start));
    return t;
}

Token Lexer::lex_char(int line)
{
    Token t;
    t.kind = TokenKind::Char;
    t.line = line;
    ++pos_; // opening quote
    if (pos_ >= src_.size() || src_[pos_] == '\n' || src_[pos_] == '\'')
        return error_token(line, "empty character");
    unsigned char byte = 0;
    std::string error;
    if (!read_escaped(byte, error))
        return error_token(line, error);
    // 'ab' fails here, since one character or one escape is all that fits between the quotes.
    if (pos_ >= src_.size() || src_[pos_] != '\'')
        return error_token(line, "character not closed");
    ++pos_;
    // The byte is unsigned, so a character above 0x7F gives 128 to 255 and not a negative number.
    // Unlike in a text, '\x00' is allowed and gives 0.
    t.number = byte;
    t.text = std::string(1, static_cast<char>(byte));
    return t;
}

} // namespace pm::res::script
