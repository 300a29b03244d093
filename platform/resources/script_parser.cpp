// The resource script parser: a recursive descent over the tokens of
// script_lexer.h. The grammar is described at the top of resources/quorvell.rc.
#include "resource_set.h"
#include "script_constants.h"
#include "script_lexer.h"

#include <pm/win.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace pm::res {

namespace {

using script::Lexer;
using script::Token;
using script::TokenKind;

// Deeper nesting than this is surely a mistake, and the limit keeps a hostile
// script from exhausting the stack.
constexpr int max_submenu_depth = 16;
// The same for files that include one another.
constexpr int max_include_depth = 8;

// Inclusive bounds for parse_ranged, kept in 64 bits so that a value is compared before it is cut
// down to its PM type.
constexpr std::int64_t ushort_max = 0xFFFF;
constexpr std::int64_t ulong_max = 0xFFFFFFFFLL;
constexpr std::int64_t long_min = -2147483648LL;
constexpr std::int64_t long_max = 2147483647LL;

// Works with one token of lookahead, held in tok_. A parse method starts with tok_ on the first
// token it has to read and, on success, leaves it on the first one it did not take. On failure it
// returns false with error_ set, and the callers pass that straight up, so parsing stops at the
// first error. The script's text and the embedded files are only referred to, and must outlive the
// parser.
class Parser {
public:
    Parser(std::string_view text, const EmbeddedFile* files, std::size_t file_count)
        : lexer_(text), files_(files), file_count_(file_count)
    {
        // Loads the first token, which parse() expects to find in tok_.
        advance();
    }

    // Resources are added to out as they are read, so after a failure it can hold part of the
    // script. The caller below passes a set that it can throw away.
    bool parse(ResourceSet& out)
    {
        // An Error token is not End, so it goes on to parse_resource and is reported there.
        while (tok_.kind != TokenKind::End) {
            if (!parse_resource(out))
                return false;
        }
        return true;
    }

    // Empty until something has failed.
    const std::string& error() const { return error_; }

private:
    // ---- tokens ---------------------------------------------------------------
    void advance() { tok_ = lexer_.next(); }

    bool fail(std::string what) { return fail_at(tok_.line, std::move(what)); }

    bool fail_at(int line, std::string what)
    {
        if (error_.empty())
            error_ = "line " + std::to_string(line) + (file_.empty() ? "" : " of " + file_) + ": " + what;
        return false;
    }

    // What the current token is, for messages.
    std::string describe() const
    {
        switch (tok_.kind) {
        case TokenKind::End:
            // A directive's words have a lexer of their own, whose End means the end of that line
            // and not of the file.
            if (directive_line_)
                return "the end of the line";
            return file_.empty() ? "the end of the script" : "the end of " + file_;
        case TokenKind::Name:
            return "'" + tok_.text + "'";
        case TokenKind::Number:
            return "the number " + tok_.text;
        case TokenKind::Text:
            return "a text";
        case TokenKind::Char:
            return "a character";
        case TokenKind::Punct:
            return "'" + tok_.text + "'";
        case TokenKind::Directive:
            return "the directive #" + tok_.text;
        case TokenKind::Error:
            return tok_.text;
        }
        return "?";
    }

    // Makes the lexer's message the parser's error. The result is false either way, so callers
    // test for an Error token first; without that test a malformed token would be reported as
    // merely unexpected.
    bool lexer_failed()
    {
        if (tok_.kind == TokenKind::Error)
            return fail(tok_.text);
        return false;
    }

    // A Punct token holds a single character, so comparing the first one is enough.
    bool is_punct(char c) const { return tok_.kind == TokenKind::Punct && tok_.text[0] == c; }
    bool is_keyword(std::string_view kw) const { return tok_.kind == TokenKind::Name && tok_.text == kw; }

    // The words in after complete the message, as in: expected ';' after SEPARATOR, found the
    // number 5.
    bool expect_punct(char c, std::string_view after)
    {
        if (is_punct(c)) {
            advance();
            return true;
        }
        if (tok_.kind == TokenKind::Error)
            return lexer_failed();
        return fail(std::string("expected '") + c + "' " + std::string(after) + ", found " + describe());
    }

    // ---- values -----------------------------------------------------------------
    // expr := term { '|' term }, term := number | 'c' | NAME
    bool parse_expr(std::int64_t& value, std::string_view what)
    {
        // Terms are joined with OR, so 0 is the neutral start and a repeated bit counts once: 1 |
        // 2 | 2 gives 3.
        value = 0;
        for (;;) {
            std::int64_t term = 0;
            if (tok_.kind == TokenKind::Number || tok_.kind == TokenKind::Char) {
                term = tok_.number;
            } else if (tok_.kind == TokenKind::Name) {
                // The PM constants are tried before the script's own names. parse_define refuses
                // names that are in both, so this order can't change a result.
                if (auto n = script::number_constant(tok_.text)) {
                    term = *n;
                } else if (auto d = defines_.find(tok_.text); d != defines_.end()) {
                    term = d->second;
                } else if (script::class_constant(tok_.text)) {
                    return fail(tok_.text + " is a window class, not a number");
                } else {
                    return fail("unknown name '" + tok_.text + "'");
                }
            } else if (tok_.kind == TokenKind::Error) {
                return lexer_failed();
            } else {
                return fail("expected " + std::string(what) + ", found " + describe());
            }
            value |= term;
            advance();
            // After a '|' the loop starts over and demands another term, so an expression can't
            // end with one.
            if (!is_punct('|'))
                return true;
            advance();
        }
    }

    // Checks the finished value and not the single terms: 0x8000 | 0x10000 is 98304, which is too
    // large for 0..65535.
    bool parse_ranged(std::int64_t& value, std::int64_t lo, std::int64_t hi, std::string_view what)
    {
        // Noted first, because parse_expr moves on to the token after the value, which may stand
        // on a later line.
        const int line = tok_.line;
        if (!parse_expr(value, what))
            return false;
        if (value < lo || value > hi)
            return fail_at(line,
                std::string(what) + " " + std::to_string(value) + " is out of range " + std::to_string(lo) + ".." +
                    std::to_string(hi));
        return true;
    }

    // The cast comes after the range check, so it drops no bits, and out is left alone on failure.
    // parse_menu_block relies on the latter for nothing more than defaults that were never
    // overwritten.
    bool parse_ushort(USHORT& out, std::string_view what)
    {
        std::int64_t v = 0;
        if (!parse_ranged(v, 0, ushort_max, what))
            return false;
        out = static_cast<USHORT>(v);
        return true;
    }

    bool parse_ulong(ULONG& out, std::string_view what)
    {
        std::int64_t v = 0;
        if (!parse_ranged(v, 0, ulong_max, what))
            return false;
        out = static_cast<ULONG>(v);
        return true;
    }

    // Only the lower bound is the caller's choice: long_min for positions, which may be negative,
    // and 0 for widths and heights.
    bool parse_long(LONG& out, std::int64_t lo, std::string_view what)
    {
        std::int64_t v = 0;
        if (!parse_ranged(v, lo, long_max, what))
            return false;
        out = static_cast<LONG>(v);
        return true;
    }

    // Takes a quoted text only; a name from #define can't stand in for one.
    bool parse_text(std::string& out, std::string_view what)
    {
        if (tok_.kind == TokenKind::Text) {
            out = tok_.text;
            advance();
            return true;
        }
        if (tok_.kind == TokenKind::Error)
            return lexer_failed();
        return fail("expected " + std::string(what) + " in double quotes, found " + describe());
    }

    // A resource id: what every resource statement starts with.
    bool parse_resource_id(ULONG& id) { return parse_id(id, "resource id"); }

    // An id is stored in a ULONG but has to fit in 16 bits: 65535 is accepted, 65536 is not.
    bool parse_id(ULONG& id, std::string_view what)
    {
        std::int64_t v = 0;
        if (!parse_ranged(v, 0, ushort_max, what))
            return false;
        id = static_cast<ULONG>(v);
        return true;
    }

    // ---- resources ----------------------------------------------------------------
    bool parse_resource(ResourceSet& out)
    {
        if (tok_.kind == TokenKind::Error)
            return lexer_failed();
        if (tok_.kind == TokenKind::Directive)
            return parse_directive();
        if (tok_.kind != TokenKind::Name)
            return fail("expected a resource (MENU, ACCELTABLE, DIALOG, BITMAP, ICON or DATA), found " + describe());
        // Keyword and line are copied because advance() replaces tok_. The line is for messages
        // about the whole statement, such as a duplicate id.
        const std::string keyword = tok_.text;
        const int line = tok_.line;
        advance();
        if (keyword == "MENU")
            return parse_menu(out, line);
        if (keyword == "ACCELTABLE")
            return parse_accel_table(out, line);
        if (keyword == "DIALOG")
            return parse_dialog(out, line);
        if (keyword == "BITMAP")
            return parse_image(out.bitmaps, "BITMAP", line);
        if (keyword == "ICON")
            return parse_image(out.icons, "ICON", line);
        if (keyword == "DATA")
            return parse_data(out, line);
        return fail_at(line, "unknown resource '" + keyword + "'");
    }

    // ---- directives ---------------------------------------------------------------
    // Runs body over another source (a directive's line, an included file) and then
    // goes back to where the current source stood.
    bool in_source(std::string_view text, int first_line, std::string file, const std::function<bool()>& body)
    {
        // The outer state is kept in these locals, so nested directives and includes unwind like a
        // stack. An error from the body has already been recorded with its own line and file by
        // the time they are put back.
        Lexer saved_lexer = std::move(lexer_);
        Token saved_tok = std::move(tok_);
        std::string saved_file = std::move(file_);
        const bool saved_directive_line = directive_line_;
        lexer_ = Lexer(text, first_line);
        file_ = std::move(file);
        // An include is read from within a directive, so the flag has to be cleared for the file's
        // own tokens. parse_directive's body sets it again for each directive line.
        directive_line_ = false;
        advance();
        const bool ok = body();
        lexer_ = std::move(saved_lexer);
        tok_ = std::move(saved_tok);
        file_ = std::move(saved_file);
        directive_line_ = saved_directive_line;
        return ok;
    }

    // #define NAME value | #include "file" | #pragma once -- each on a line of its own.
    bool parse_directive()
    {
        // The copy is needed because in_source moves tok_ away, while the lexer it starts only has
        // a view of this text.
        const std::string words = tok_.text;
        // The directive's line number and file are handed on, so errors among its words point to
        // the right place.
        const bool ok = in_source(words, tok_.line, file_, [this] {
            directive_line_ = true;
            bool done = false;
            if (is_keyword("define"))
                done = (advance(), parse_define());
            else if (is_keyword("include"))
                done = (advance(), parse_include());
            else if (is_keyword("pragma"))
                done = (advance(), parse_pragma());
            else if (tok_.kind == TokenKind::Error)
                return lexer_failed();
            else if (tok_.kind == TokenKind::Name)
                return fail("unknown directive #" + tok_.text);
            else
                return fail("expected a directive after '#', found " + describe());
            // Words left over are an error: #define A 1 2 fails at the 2.
            return done && at_line_end();
        });
        // in_source has put the Directive token back, so it still has to be stepped over. The
        // restored lexer already stands at the end of that line.
        if (ok)
            advance();
        return ok;
    }

    bool at_line_end()
    {
        if (tok_.kind == TokenKind::End)
            return true;
        if (tok_.kind == TokenKind::Error)
            return lexer_failed();
        return fail("expected the end of the line, found " + describe());
    }

    // The value is worked out at once and stored as a number, so it can use names defined earlier
    // but not itself or later ones. After #define A 4, the line #define B A | 1 stores 5.
    bool parse_define()
    {
        if (tok_.kind == TokenKind::Error)
            return lexer_failed();
        if (tok_.kind != TokenKind::Name)
            return fail("expected a name after #define, found " + describe());
        const std::string name = tok_.text;
        // A name means one thing wherever it is used, in the script and in the program.
        if (script::number_constant(name) || script::class_constant(name))
            return fail(name + " is a constant of the PM headers");
        if (defines_.count(name))
            return fail(name + " defined twice");
        advance();
        if (tok_.kind == TokenKind::End)
            return fail("#define " + name + " needs a value");
        std::int64_t value = 0;
        if (!parse_expr(value, "the value of " + name))
            return false;
        defines_.emplace(name, value);
        return true;
    }

    // An included file may hold only directives: the ids it defines are meant for
    // the program's C++ sources too.
    bool parse_include()
    {
        const int line = tok_.line;
        std::string name;
        // The rest of the line is checked before the file is looked up, so stray words are
        // reported ahead of any error in the file.
        if (!parse_text(name, "the file to include") || !at_line_end())
            return false;
        if (once_.count(name))
            return true;
        // Eight included files can be open at a time, and a ninth is refused. This also stops a
        // file that keeps including itself.
        if (include_depth_ >= max_include_depth)
            return fail_at(line, "includes nested too deeply");
        const EmbeddedFile* file = find_file(name);
        if (!file)
            return fail_at(line, "no embedded file \"" + name + "\"");
        // The length is given explicitly, so the embedded data needs no closing NUL.
        const std::string_view text(reinterpret_cast<const char*>(file->data), file->size);
        ++include_depth_;
        const bool ok = in_source(text, 1, name, [this] {
            while (tok_.kind != TokenKind::End) {
                if (tok_.kind == TokenKind::Error)
                    return lexer_failed();
                if (tok_.kind != TokenKind::Directive)
                    return fail("an included file may hold only directives, found " + describe());
                if (!parse_directive())
                    return false;
            }
            return true;
        });
        --include_depth_;
        return ok;
    }

    bool parse_pragma()
    {
        if (!is_keyword("once"))
            return tok_.kind == TokenKind::Error ? lexer_failed() : fail("unknown #pragma, found " + describe());
        advance();
        if (!file_.empty())
            once_.insert(file_);
        return true;
    }

    const EmbeddedFile* find_file(const std::string& name) const
    {
        // The loop runs to the end of the array, so if a name occurs twice the later entry is
        // returned. Entries with a null name are skipped, and null is returned when nothing
        // matches.
        const EmbeddedFile* file = nullptr;
        for (std::size_t i = 0; i < file_count_; ++i)
            if (files_[i].name && name == files_[i].name)
                file = &files_[i];
        return file;
    }

    // Ids are unique within one kind only: MENU 5 and DIALOG 5 can exist side by side, but a
    // second MENU 5 can't. Callers check before the new entry joins the list, as it would
    // otherwise match itself.
    template <typename T> bool check_unique(const std::vector<T>& existing, ULONG id, std::string_view kind, int line)
    {
        for (const auto& r : existing)
            if (r.id == id)
                return fail_at(line, std::string(kind) + " " + std::to_string(id) + " defined twice");
        return true;
    }

    // MENU id { items }
    bool parse_menu(ResourceSet& out, int line)
    {
        MenuTemplate menu;
        if (!parse_resource_id(menu.id) || !check_unique(out.menus, menu.id, "MENU", line))
            return false;
        if (!parse_menu_block(menu.items, 0))
            return false;
        out.menus.push_back(std::move(menu));
        return true;
    }

    // { item... } where item := ITEM "text", id [, style [, attribute]] ;
    //                          | SUBMENU "text", id [, style [, attribute]] { item... }
    //                          | SEPARATOR ;
    bool parse_menu_block(std::vector<MenuItemTemplate>& items, int depth)
    {
        if (!expect_punct('{', "to open the menu's items"))
            return false;
        while (!is_punct('}')) {
            if (tok_.kind == TokenKind::Error)
                return lexer_failed();
            if (is_keyword("SEPARATOR")) {
                advance();
                MenuItemTemplate sep;
                // The script writes nothing but the keyword for a separator, so its id, style and
                // attribute are filled in here.
                sep.id = 0xFFFF;
                sep.style = MIS_SEPARATOR;
                sep.attribute = MIA_DISABLED;
                if (!expect_punct(';', "after SEPARATOR"))
                    return false;
                items.push_back(std::move(sep));
                continue;
            }
            const bool submenu = is_keyword("SUBMENU");
            if (!submenu && !is_keyword("ITEM"))
                return fail("expected ITEM, SUBMENU, SEPARATOR or '}', found " + describe());
            // Kept for the checks below, which run after the item's tokens have been taken.
            const int item_line = tok_.line;
            advance();
            MenuItemTemplate item;
            // A style given in the script replaces this default and is not added to it, which is
            // why MIS_SUBMENU is checked again further down.
            item.style = submenu ? (MIS_TEXT | MIS_SUBMENU) : MIS_TEXT;
            if (!parse_text(item.text, "the item's text") || !expect_punct(',', "after the item's text") ||
                !parse_ushort(item.id, "menu item id"))
                return false;
            // The optional parts go by position, so an attribute can be given only after a style.
            if (is_punct(',')) {
                advance();
                if (!parse_ushort(item.style, "menu item style"))
                    return false;
                if (is_punct(',')) {
                    advance();
                    if (!parse_ushort(item.attribute, "menu item attribute"))
                        return false;
                }
            }
            if (submenu) {
                // The style bit and the nested block must agree. An item with one but not the
                // other is refused, both here and in the ITEM branch.
                if (!(item.style & MIS_SUBMENU))
                    return fail_at(item_line, "a SUBMENU's style must include MIS_SUBMENU");
                // The menu's own block has depth 0, so depths 0 to 15 are allowed. A SUBMENU
                // inside the block at depth 15 gives 15 + 1 >= 16 and fails.
                if (depth + 1 >= max_submenu_depth)
                    return fail_at(item_line, "submenus nested too deeply");
                // The nested call also takes the closing '}', and no ';' follows it.
                if (!parse_menu_block(item.submenu, depth + 1))
                    return false;
            } else {
                if (item.style & MIS_SUBMENU)
                    return fail_at(item_line, "an ITEM with MIS_SUBMENU must be written as SUBMENU");
                if (!expect_punct(';', "after the menu item"))
                    return false;
            }
            items.push_back(std::move(item));
        }
        advance(); // '}'
        return true;
    }

    // ACCELTABLE id { key, command, flags ; ... }
    bool parse_accel_table(ResourceSet& out, int line)
    {
        AccelTemplate table;
        if (!parse_resource_id(table.id) || !check_unique(out.accel_tables, table.id, "ACCELTABLE", line))
            return false;
        if (!expect_punct('{', "to open the accelerator table"))
            return false;
        while (!is_punct('}')) {
            AccelEntry e;
            // When the flags are checked, tok_ is already past the ';' and may be on the next
            // line.
            const int entry_line = tok_.line;
            if (!parse_ushort(e.key, "key") || !expect_punct(',', "after the key") ||
                !parse_ushort(e.command, "command") || !expect_punct(',', "after the command") ||
                !parse_ushort(e.flags, "accelerator flags") || !expect_punct(';', "after the accelerator"))
                return false;
            // Picks out the three flags that say what kind of key this is; others, such as
            // AF_SHIFT, can be added freely. With none or several of the three set, the result
            // equals none of them and the entry is refused.
            const USHORT kinds = e.flags & (AF_CHAR | AF_VIRTUALKEY | AF_SCANCODE);
            if (kinds != AF_CHAR && kinds != AF_VIRTUALKEY && kinds != AF_SCANCODE)
                return fail_at(entry_line, "an accelerator needs exactly one of AF_CHAR, AF_VIRTUALKEY, AF_SCANCODE");
            table.entries.push_back(e);
        }
        advance();
        out.accel_tables.push_back(std::move(table));
        return true;
    }

    // DIALOG id { property... CONTROL... }
    bool parse_dialog(ResourceSet& out, int line)
    {
        DialogTemplate dlg;
        if (!parse_resource_id(dlg.id) || !check_unique(out.dialogs, dlg.id, "DIALOG", line))
            return false;
        if (!expect_punct('{', "to open the dialog"))
            return false;
        // A flag is set when its property is met. All of them serve to refuse a repeat, and those
        // for POSITION and SIZE also show whether a required property is missing.
        bool have_frame = false, have_title = false, have_position = false, have_size = false;
        bool have_style = false, have_flags = false, have_font = false;
        // Called before advance(), so the error carries the line of the repeated keyword.
        auto once = [this](bool& seen, const std::string& name) {
            if (seen)
                return fail(name + " given twice");
            seen = true;
            return true;
        };
        while (!is_punct('}')) {
            if (tok_.kind == TokenKind::Error)
                return lexer_failed();
            if (tok_.kind != TokenKind::Name)
                return fail("expected a dialog property, CONTROL or '}', found " + describe());
            // Copied because the branches below replace tok_, while the name is needed again for
            // the check of the ';'.
            const std::string keyword = tok_.text;
            bool ok = false;
            if (keyword == "CONTROL") {
                advance();
                ok = parse_control(dlg);
            } else if (keyword == "FRAME") {
                ok = once(have_frame, keyword) && (advance(), parse_id(dlg.frame_id, "frame id"));
            } else if (keyword == "TITLE") {
                ok = once(have_title, keyword) && (advance(), parse_text(dlg.title, "the title"));
            } else if (keyword == "POSITION") {
                ok = once(have_position, keyword) && (advance(), parse_long(dlg.x, long_min, "x")) &&
                    expect_punct(',', "between x and y") && parse_long(dlg.y, long_min, "y");
            } else if (keyword == "SIZE") {
                ok = once(have_size, keyword) && (advance(), parse_long(dlg.cx, 0, "width")) &&
                    expect_punct(',', "between width and height") && parse_long(dlg.cy, 0, "height");
            } else if (keyword == "STYLE") {
                ok = once(have_style, keyword) && (advance(), parse_ulong(dlg.style, "dialog style"));
            } else if (keyword == "FLAGS") {
                ok = once(have_flags, keyword) && (advance(), parse_ulong(dlg.frame_flags, "frame flags"));
            } else if (keyword == "FONT") {
                ok = once(have_font, keyword) && (advance(), parse_text(dlg.font, "the font"));
            } else {
                return fail("unknown dialog property '" + keyword + "'");
            }
            if (!ok)
                return false;
            // parse_control has already taken the ';' of a CONTROL.
            if (keyword != "CONTROL" && !expect_punct(';', "after " + keyword))
                return false;
        }
        // tok_ is still the '}' here, so the error names the line where the dialog ends.
        // Properties other than these two may be left out and then keep the values DialogTemplate
        // starts with.
        if (!have_position || !have_size)
            return fail(std::string("DIALOG ") + std::to_string(dlg.id) + " needs POSITION and SIZE");
        advance();
        out.dialogs.push_back(std::move(dlg));
        return true;
    }

    // CONTROL class, "text", id, x, y, cx, cy, style ;
    bool parse_control(DialogTemplate& dlg)
    {
        ControlTemplate c;
        // Without quotes the class must be a WC_* constant, and its class name is stored, such as
        // "#3" for WC_BUTTON. A quoted text is taken as it stands. Names from #define are not
        // looked up here.
        if (tok_.kind == TokenKind::Name) {
            auto cls = script::class_constant(tok_.text);
            if (!cls)
                return fail("unknown window class '" + tok_.text + "'");
            c.window_class = std::string(*cls);
            advance();
        } else if (!parse_text(c.window_class, "a window class (WC_* or a class name)")) {
            return false;
        }
        // The chain runs from left to right and stops at the first failure, so its order is the
        // order of the parts in the script. The push_back comes last, which keeps a half-read
        // control out of the dialog, and the comma operator gives the chain the value true after
        // it.
        return expect_punct(',', "after the class") && parse_text(c.text, "the control's text") &&
            expect_punct(',', "after the control's text") && parse_id(c.id, "control id") &&
            expect_punct(',', "after the id") && parse_long(c.x, long_min, "x") && expect_punct(',', "after x") &&
            parse_long(c.y, long_min, "y") && expect_punct(',', "after y") && parse_long(c.cx, 0, "width") &&
            expect_punct(',', "after the width") && parse_long(c.cy, 0, "height") &&
            expect_punct(',', "after the height") && parse_ulong(c.style, "control style") &&
            expect_punct(';', "after the control") && (dlg.controls.push_back(std::move(c)), true);
    }

    // BITMAP id "file" ;   ICON id "file" ;
    bool parse_image(std::vector<ImageResource>& list, std::string_view kind, int line)
    {
        // The caller passes the list for its kind, so a BITMAP and an ICON may share an id.
        ImageResource img;
        if (!parse_resource_id(img.id) || !check_unique(list, img.id, kind, line))
            return false;
        // The name can be looked up only after parse_text has moved past it, so its line is kept
        // for both messages below.
        const int name_line = tok_.line;
        std::string name;
        if (!parse_text(name, "the image's file name"))
            return false;
        const EmbeddedFile* file = find_file(name);
        if (!file)
            return fail_at(name_line, "no embedded file \"" + name + "\"");
        // Both bitmaps and icons are kept as BMP files; anything else is a packaging mistake.
        if (file->size < 2 || file->data[0] != 'B' || file->data[1] != 'M')
            return fail_at(name_line, "\"" + name + "\" is not a BMP image");
        // The bytes are copied, so the resource does not depend on the embedded file afterwards.
        img.bytes.assign(file->data, file->data + file->size);
        if (!expect_punct(';', "after the file name"))
            return false;
        list.push_back(std::move(img));
        return true;
    }

    // DATA type, id { BYTE v, ...; WORD v, ...; DWORD v, ...; } -- little-endian
    bool parse_data(ResourceSet& out, int line)
    {
        BinaryResource bin;
        if (!parse_ulong(bin.type, "resource type") || !expect_punct(',', "after the resource type") ||
            !parse_resource_id(bin.id))
            return false;
        // Type and id are the key together: DATA 300, 1 and DATA 301, 1 are different resources.
        // check_unique compares ids alone and would refuse the second.
        for (const auto& b : out.binaries)
            if (b.type == bin.type && b.id == bin.id)
                return fail_at(
                    line, "DATA " + std::to_string(bin.type) + ", " + std::to_string(bin.id) + " defined twice");
        if (!expect_punct('{', "to open the data"))
            return false;
        // A block without values is accepted and gives a resource of no bytes.
        while (!is_punct('}')) {
            int width = 0;
            if (is_keyword("BYTE"))
                width = 1;
            else if (is_keyword("WORD"))
                width = 2;
            else if (is_keyword("DWORD"))
                width = 4;
            else if (tok_.kind == TokenKind::Error)
                return lexer_failed();
            else
                return fail("expected BYTE, WORD, DWORD or '}', found " + describe());
            // Built before advance() replaces the keyword. It leads to messages such as "WORD
            // value 70000 is out of range 0..65535".
            const std::string what = tok_.text + " value";
            advance();
            for (;;) {
                std::int64_t v = 0;
                // The largest value that fits the width: (1 << 8) - 1 = 255 for BYTE, (1 << 16) -
                // 1 = 65535 for WORD and 4294967295 for DWORD. Negative values are refused, so a
                // byte with all bits set is written 0xFF and not -1.
                const std::int64_t hi = width == 4 ? ulong_max : (std::int64_t{1} << (8 * width)) - 1;
                if (!parse_ranged(v, 0, hi, what))
                    return false;
                // The lowest byte goes first: WORD 0x1234 adds 0x34 and then 0x12. Nothing is put
                // between values to align them.
                for (int i = 0; i < width; ++i)
                    bin.bytes.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
                if (!is_punct(','))
                    break;
                // A comma demands another value, so the list can't end with one.
                advance();
            }
            if (!expect_punct(';', "after the values"))
                return false;
        }
        advance();
        out.binaries.push_back(std::move(bin));
        return true;
    }

    // lexer_ and tok_ belong together: tok_ is the last token read from lexer_, and in_source
    // saves and restores both.
    Lexer lexer_;
    Token tok_;
    // Not owned. The array must have file_count_ entries.
    const EmbeddedFile* files_;
    std::size_t file_count_;
    std::string error_;
    std::string file_; // the included file being read; empty in the script itself
    // How many included files are open right now, not counting the script itself.
    int include_depth_ = 0;
    bool directive_line_ = false; // the tokens are a directive's words
    // Shared by the script and its included files. in_source does not save it, so a name defined
    // in an included file stays known after that file ends.
    std::map<std::string, std::int64_t, std::less<>> defines_;
    std::set<std::string> once_; // files with #pragma once that were read
};

} // namespace

bool parse_resource_script(
    std::string_view text, const EmbeddedFile* files, std::size_t file_count, ResourceSet& out, std::string& error)
{
    // The parser lives only for this call, so names defined in one script are not known in the
    // next.
    Parser parser(text, files, file_count);
    ResourceSet result;
    if (!parser.parse(result)) {
        error = parser.error();
        return false;
    }
    // The caller's set changes only when the whole script was good.
    out = std::move(result);
    // A message left over from an earlier call would otherwise look like a failure of this one.
    error.clear();
    return true;
}

} // namespace pm::res
