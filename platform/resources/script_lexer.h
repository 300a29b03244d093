// Splits a resource script into tokens. The script's format is described at the
// top of resources/quorvell.rc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pm::res::script {

enum class TokenKind {
    End,       // end of the script
    Name,      // keyword or symbolic constant: [A-Za-z_][A-Za-z0-9_]*
    Number,    // decimal or 0x hexadecimal, optionally negative
    Text,      // "..." with its escapes resolved; bytes above 0x7F are code page 437
    Char,      // 'c': a single character, its value in number
    Punct,     // one of { } , ; |
    Directive, // '#' first on its line: text holds the rest of that line
    Error,     // a malformed token; text holds what is wrong
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;        // the name, the text's bytes, the punctuation, or the error
    std::int64_t number = 0; // Number and Char
    int line = 1;
};

class Lexer {
public:
    // first_line numbers the source's first line (a directive's line in its file).
    explicit Lexer(std::string_view source, int first_line = 1) : src_(source), line_(first_line) { }

    // The next token; after End or Error it keeps returning the same kind.
    Token next();

private:
    void skip_space_and_comments(Token& error);
    Token lex_number(int line);
    Token lex_text(int line);
    Token lex_char(int line);
    Token lex_directive(int line);
    bool at_line_start() const; // only blanks before pos_ on its line
    // Reads one character of a text or character literal, resolving escapes.
    // Returns false (with error set) on a malformed escape.
    bool read_escaped(unsigned char& out, std::string& error);

    std::string_view src_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool finished_ = false;
    Token last_end_;
};

} // namespace pm::res::script
