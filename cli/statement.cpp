/*
 * Turns a bank statement's text, CSV or QIF, into register entries with lists of errors and
 * warnings. Both readers bring the text to UTF-8 and gather each row or record into a RawEntry;
 * Convert then checks it and appends the entry, so both formats obey the same limits. A bad row is
 * reported and reading goes on, while a fault in the structure, such as an unclosed quote or a
 * wrong QIF type, ends it. Nothing but a constant table of column names outlives a call.
 */
#include "cli/statement.h"

#include "cli/amounts.h"
#include "cli/dates.h"
#include "platform/common/cp437.h"
#include "register/cnritem.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace qvl {

namespace {

std::string Lower(std::string_view text)
{
    // Bytes go to tolower as unsigned char, because a negative char, as bytes above 0x7F are where
    // char is signed, lies outside its domain.
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string_view text)
{
    // The view only shrinks, so nothing is copied before the return; blank text comes out empty,
    // which callers use as their test for a missing value.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// The lead byte's high bits give the sequence length, and the bytes after it must have the form
// 10xxxxxx. Accented Latin-1 text usually fails: 0xE9 claims three bytes, and an ordinary letter
// after it is no continuation byte. ASCII and empty text pass.
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // A continuation byte in lead position gives n = 0; a sequence cut off by the end of the
        // text is refused before its bytes are read.
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// A statement that is not UTF-8 is taken as Latin-1, the other usual choice
// of banks' exports.
std::string AsUtf8(const std::string& text)
{
    if (IsUtf8(text))
        return text;
    std::string out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            // Latin-1 codes equal Unicode code points, so two bytes suffice: 0xE9 becomes 0xC0 | 3
            // = 0xC3 and 0x80 | 0x29 = 0xA9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

// What a row gives before it becomes an entry.
struct RawEntry {
    std::string date, check, description, cleared;
    // A set amount, even a blank one, makes Convert take the direction from its sign and ignore
    // the other two. With no amount, payment and deposit decide by which of them is filled.
    std::optional<std::string> amount, payment, deposit;
};

// Blank text, which also stands for a missing column, means not cleared; an unknown word gives no
// value, so that Convert reports it instead of picking a state.
std::optional<bool> ClearedValue(const std::string& text)
{
    const std::string t = Lower(Trim(text));
    if (t.empty() || t == "no" || t == "n" || t == "false" || t == "0" || t == "uncleared" || t == "pending" ||
        t == "!")
        return false;
    if (t == "yes" || t == "y" || t == "true" || t == "1" || t == "x" || t == "*" || t == "c" || t == "r" ||
        t == "cleared" || t == "reconciled")
        return true;
    return std::nullopt;
}

// Adds either one entry or one error. A failed check returns at once, so a row with several faults
// reports just the first; warnings come after the last check that can fail and so belong to kept
// entries.
void Convert(const RawEntry& raw, std::size_t line, Statement& out)
{
    auto fail = [&](const std::string& what) { out.errors.push_back("line " + std::to_string(line) + ": " + what); };
    const auto date = ParseStatementDate(raw.date);
    if (!date) {
        fail(raw.date.empty() ? "no date" : "\"" + raw.date + "\" is no date (YYYY-MM-DD or M/D/YYYY)");
        return;
    }
    const auto year = StoredYear(date->year);
    if (!year) {
        fail("the year " + std::to_string(date->year) + " cannot be kept in a register (" + kYearRule + ")");
        return;
    }
    StatementEntry e;
    e.month = static_cast<ULONG>(date->month);
    e.day = static_cast<ULONG>(date->day);
    e.year = *year;
    LONGLONG cents = 0;
    // Reports the failure itself, so the callers below only have to return.
    auto parse = [&](const std::string& text, const char* what) -> std::optional<Amount> {
        auto a = ParseAmount(text);
        if (!a)
            fail(std::string("\"") + text + "\" is no " + what);
        return a;
    };
    // A blank cell counts as absent; otherwise the unused one of a debit and credit pair would be
    // parsed as an amount.
    auto present = [](const std::optional<std::string>& t) { return t && !Trim(*t).empty(); };
    if (raw.amount) {
        auto a = parse(*raw.amount, "amount");
        if (!a)
            return;
        // The sign of a single amount gives the direction: -45.10 is a payment of 4510 cents,
        // 45.10 a deposit.
        e.deposit = !a->negative;
        cents = a->cents;
    } else {
        const bool pay = present(raw.payment), dep = present(raw.deposit);
        std::optional<Amount> p, d;
        if (pay && !(p = parse(*raw.payment, "payment amount")))
            return;
        if (dep && !(d = parse(*raw.deposit, "deposit amount")))
            return;
        // A zero beside a real amount is taken as filler, so only two non-zero amounts contradict
        // each other.
        if (p && d && p->cents != 0 && d->cents != 0) {
            fail("both a payment and a deposit");
            return;
        }
        if (!p && !d) {
            fail("neither a payment nor a deposit");
            return;
        }
        // Payment 0.00 with deposit 25.00 is a deposit of 2500 cents; payment 25.00 with deposit
        // 0.00 or blank is a payment. Two zeros make a deposit of 0. Whenever this is true d is
        // set, and otherwise p is, so the next line never reads an empty optional.
        e.deposit = !(p && (p->cents != 0 || !d));
        cents = e.deposit ? d->cents : p->cents;
    }
    if (cents > kLargestAmountCents) {
        fail("the amount " + DecimalText(cents) + " is more than an entry holds (99999.99)");
        return;
    }
    // An entry keeps dollars and cents apart: 123456 cents become 1234 and 56.
    e.dollars = static_cast<ULONG>(cents / 100);
    e.cents = static_cast<ULONG>(cents % 100);
    const auto cleared = ClearedValue(raw.cleared);
    if (!cleared) {
        fail("\"" + raw.cleared + "\" says neither cleared nor not cleared");
        return;
    }
    e.cleared = *cleared;
    const std::string check = Trim(raw.check);
    // Only a payment keeps a check number; a deposit's is dropped without a message. One that does
    // not convert is an error, unlike a description, which is kept with a warning.
    if (!e.deposit) {
        if (!pm::cp437::from_utf8(check, e.check) || e.check.size() > kCheckNumMax) {
            fail("the check number \"" + check + "\" is not one of at most 5 characters");
            return;
        }
    }
    const std::string description = Trim(raw.description);
    if (!pm::cp437::from_utf8(description, e.description))
        out.warnings.push_back("line " + std::to_string(line) +
            ": characters that a register cannot hold became '?' in \"" + description + "\"");
    // Measured after the conversion to code page 437, where a character is one byte, so accented
    // letters do not use up the limit twice.
    if (e.description.size() > kDescriptionMax) {
        e.description.resize(kDescriptionMax);
        out.warnings.push_back("line " + std::to_string(line) + ": the description is cut to 49 characters");
    }
    out.entries.push_back(std::move(e));
}

// ---- CSV ----

struct CsvRecord {
    // The line the record starts on; quoted line breaks can make it span several.
    std::size_t line = 0;
    std::vector<std::string> fields;
};

// RFC 4180 records; false with the line of an unclosed quote.
bool SplitCsv(const std::string& text, char separator, std::vector<CsvRecord>& records, std::size_t& bad_line)
{
    std::size_t line = 1, i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        CsvRecord record;
        record.line = line;
        std::string field;
        bool end_of_record = false;
        while (!end_of_record) {
            field.clear();
            // A quote opens a quoted field only as its very first character; further in it is
            // ordinary text.
            if (i < n && text[i] == '"') {
                const std::size_t quote_line = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        bad_line = quote_line;
                        return false;
                    }
                    if (text[i] == '"') {
                        // A doubled quote stands for one: "a ""b""" in the file gives a "b".
                        if (i + 1 < n && text[i + 1] == '"') {
                            field.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Line breaks inside quotes belong to the field but are still counted, so
                    // later records report their true lines.
                    if (text[i] == '\n')
                        ++line;
                    field.push_back(text[i++]);
                }
                // Anything after the closing quote up to the separator is kept.
                while (i < n && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                    field.push_back(text[i++]);
            } else {
                while (i < n && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                    field.push_back(text[i++]);
            }
            record.fields.push_back(field);
            // Going round again after a separator means that "a,b," yields three fields, the last
            // one empty, even at the end of the text.
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            // CR LF, LF alone and CR alone each end a record and count as one line; so does the
            // end of the text.
            if (i < n && text[i] == '\r')
                ++i;
            if (i < n && text[i] == '\n')
                ++i;
            ++line;
            end_of_record = true;
        }
        records.push_back(std::move(record));
    }
    return true;
}

// Skip holds a column's place, so that positions in the column list match those in a record.
enum class Column { Skip, Date, Check, Description, Amount, Payment, Deposit, Cleared };

// Ignores case and surrounding blanks; a name not in the table gives no value, which is an error
// for --columns but only a cue to search for words in a header.
std::optional<Column> NamedColumn(const std::string& name)
{
    static const std::map<std::string, Column> names = {
        {"date", Column::Date},
        {"check", Column::Check},
        {"number", Column::Check},
        {"description", Column::Description},
        {"payee", Column::Description},
        {"amount", Column::Amount},
        {"payment", Column::Payment},
        {"debit", Column::Payment},
        {"withdrawal", Column::Payment},
        {"deposit", Column::Deposit},
        {"credit", Column::Deposit},
        {"cleared", Column::Cleared},
        {"-", Column::Skip},
        {"skip", Column::Skip},
        {"balance", Column::Skip},
    };
    auto it = names.find(Lower(Trim(name)));
    if (it == names.end())
        return std::nullopt;
    return it->second;
}

// A header cell as banks write them ("Posted Date", "Check Number", "Debit Amount").
Column HeaderColumn(const std::string& cell)
{
    const std::string h = Lower(Trim(cell));
    if (auto exact = NamedColumn(h))
        return *exact;
    auto has = [&](const char* word) { return h.find(word) != std::string::npos; };
    // The order of these tests decides cells with several words: "Balance Amount" is skipped,
    // "Payment Date" is a date and "Debit Amount" a payment, because amount is tried after them.
    if (has("balance"))
        return Column::Skip;
    if (has("date"))
        return Column::Date;
    if (has("debit") || has("withdraw") || has("payment") || has("paid out"))
        return Column::Payment;
    if (has("credit") || has("deposit") || has("paid in"))
        return Column::Deposit;
    if (has("amount"))
        return Column::Amount;
    // The short forms must be the whole cell, since "ref" also occurs inside words such as
    // "Refund".
    if (has("check") || has("cheque") || has("number") || h == "num" || h == "no." || h == "ref")
        return Column::Check;
    if (has("desc") || has("payee") || has("memo") || has("name") || has("narrative") || has("details"))
        return Column::Description;
    if (has("clear") || has("status") || has("reconciled"))
        return Column::Cleared;
    return Column::Skip;
}

} // namespace

Statement ReadCsvStatement(const std::string& input, const std::string& columns_spec)
{
    Statement out;
    std::string text = AsUtf8(input);
    // Left in place, the byte order mark would come before a quote opening the first cell, and
    // that quote would not be recognised.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    // A semicolon separates only if the first line has one and no comma: "Date;Amount" is split at
    // ';', "Date;Amount,Payee" at ','.
    const std::string first_line = text.substr(0, text.find('\n'));
    const char separator =
        first_line.find(',') == std::string::npos && first_line.find(';') != std::string::npos ? ';' : ',';
    std::vector<CsvRecord> records;
    std::size_t bad_line = 0;
    if (!SplitCsv(text, separator, records, bad_line)) {
        out.errors.push_back("line " + std::to_string(bad_line) + ": a quoted field is never closed");
        return out;
    }
    std::vector<Column> columns;
    std::size_t first = 0;
    if (!columns_spec.empty()) {
        std::size_t start = 0;
        for (;;) {
            // The list is split at commas whatever separator the file uses.
            const std::size_t comma = columns_spec.find(',', start);
            const std::string name = columns_spec.substr(start, comma - start);
            auto c = NamedColumn(name);
            if (!c || name == "balance") {
                out.errors.push_back("--columns: \"" + name + "\" is no column name (" + kColumnNames + ")");
                return out;
            }
            columns.push_back(*c);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    } else if (!records.empty()) {
        std::vector<bool> named;
        for (const std::string& cell : records[0].fields) {
            columns.push_back(HeaderColumn(cell));
            named.push_back(NamedColumn(cell).has_value());
        }
        // Where two cells say the same ("Details" beside "Description"), the
        // one that is the column's own name is taken, else the first.
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (named[i])
                for (std::size_t j = 0; j < columns.size(); ++j)
                    if (columns[j] == columns[i] && !named[j])
                        columns[j] = Column::Skip;
        first = 1;
    }
    auto index_of = [&](Column c) -> std::optional<std::size_t> {
        // The first of several columns with the same meaning wins.
        auto it = std::find(columns.begin(), columns.end(), c);
        if (it == columns.end())
            return std::nullopt;
        return static_cast<std::size_t>(it - columns.begin());
    };
    // An empty file is an empty statement, not an error, though a wrong --columns has been
    // reported by now.
    if (records.empty())
        return out;
    const auto date = index_of(Column::Date);
    const auto amount = index_of(Column::Amount), payment = index_of(Column::Payment),
               deposit = index_of(Column::Deposit);
    if (!date || (!amount && !payment && !deposit)) {
        out.errors.push_back(std::string("line 1: ") +
            (columns_spec.empty() ? "the first row does not name a date and an amount column"
                                  : "--columns names no date or no amount column") +
            "; name the columns with --columns (" + kColumnNames + ")");
        return out;
    }
    // With the columns named on the command line, a first row whose date cell
    // is a word ("Date", "Booked") is the bank's header; one with digits, or
    // none at all, is an entry, read or reported as every other.
    if (!columns_spec.empty() && records[0].fields.size() > *date) {
        const std::string head = Trim(records[0].fields[*date]);
        if (!head.empty() && std::none_of(head.begin(), head.end(), [](char c) { return c >= '0' && c <= '9'; }))
            first = 1;
    }
    for (std::size_t r = first; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        // Tested before the field count, because a blank line is a record with one empty field and
        // would otherwise be reported as too short.
        if (std::all_of(
                record.fields.begin(), record.fields.end(), [](const std::string& f) { return Trim(f).empty(); }))
            continue;
        auto cell = [&](std::optional<std::size_t> i) -> std::optional<std::string> {
            if (!i)
                return std::nullopt;
            return *i < record.fields.size() ? record.fields[*i] : std::string();
        };
        // Past this check every column index is within the record; fields beyond the named columns
        // are ignored. A short row is reported and the next one is still read.
        if (record.fields.size() < columns.size()) {
            out.errors.push_back("line " + std::to_string(record.line) + ": " + std::to_string(record.fields.size()) +
                " fields where " + std::to_string(columns.size()) + " columns are named");
            continue;
        }
        RawEntry raw;
        // The date column was found above, so this cell has a value; the optional columns fall
        // back to empty text.
        raw.date = *cell(date);
        raw.check = cell(index_of(Column::Check)).value_or("");
        raw.description = cell(index_of(Column::Description)).value_or("");
        raw.cleared = cell(index_of(Column::Cleared)).value_or("");
        // An amount column takes precedence, and payment or deposit columns beside it are not
        // read.
        if (amount)
            raw.amount = cell(amount);
        else {
            raw.payment = cell(payment);
            raw.deposit = cell(deposit);
        }
        Convert(raw, record.line, out);
    }
    return out;
}

Statement ReadQifStatement(const std::string& input)
{
    Statement out;
    const std::string text = AsUtf8(input);
    RawEntry raw;
    // any: the current record has at least one line. skipping: inside an !Account block. typed: an
    // accepted !Type has been seen, which stays true for the rest of the text.
    bool any = false, skipping = false, typed = false;
    std::size_t record_line = 0, line = 0, start = 0;
    // Kept apart from T so that T wins whichever of the two comes first.
    std::optional<std::string> u_amount;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string l = text.substr(start, end - start);
        start = end + 1;
        ++line;
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (line == 1 && l.rfind("\xEF\xBB\xBF", 0) == 0)
            l.erase(0, 3);
        // Past this test the line has at least one character, which the uses of l[0] below rely
        // on.
        if (Trim(l).empty()) {
            if (end == text.size())
                break;
            continue;
        }
        if (l[0] == '!') {
            const std::string header = Lower(Trim(l));
            // "!Type:Bank" gives "bank" and is accepted; an unlisted type ends the reading, with
            // the entries converted before it left in the result.
            if (header.rfind("!type:", 0) == 0) {
                const std::string type = Trim(header.substr(6));
                if (type != "bank" && type != "cash" && type != "ccard" && type != "oth a" && type != "oth l") {
                    out.errors.push_back(
                        "line " + std::to_string(line) + ": a register holds bank entries, not " + Trim(l.substr(6)));
                    return out;
                }
                typed = true;
                skipping = false;
            } else if (header == "!account") {
                skipping = true; // the account's own description, up to its ^
            }
            continue;
        }
        // An account block may come before the first !Type, but once its ^ has ended it, a type is
        // still required.
        if (!typed && !skipping) {
            out.errors.push_back("line " + std::to_string(line) + ": no !Type header before the first entry");
            return out;
        }
        const char code = l[0];
        const std::string value = l.substr(1);
        // A ^ closes either an account block or an entry; one with no lines before it adds
        // nothing.
        if (code == '^') {
            if (skipping) {
                skipping = false;
            } else if (any) {
                if (!raw.amount)
                    raw.amount = u_amount;
                if (!raw.amount)
                    out.errors.push_back("line " + std::to_string(record_line) + ": an entry without an amount");
                else
                    Convert(raw, record_line, out);
            }
            // Everything is cleared, so that no date or check number carries over into the next
            // entry.
            raw = RawEntry{};
            u_amount.reset();
            any = false;
            continue;
        }
        if (skipping)
            continue;
        // An entry is converted only at its ^, so its first line is remembered for the messages.
        if (!any)
            record_line = line;
        any = true;
        switch (code) {
        case 'D':
            raw.date = value;
            break;
        case 'T':
            raw.amount = value;
            break;
        case 'U':
            u_amount = value;
            break;
        case 'N':
            raw.check = value;
            break;
        case 'P':
            raw.description = value;
            break;
        case 'M':
            // The memo only fills an empty description, and a P line after it replaces it, so a
            // payee is preferred in either order.
            if (raw.description.empty())
                raw.description = value;
            break;
        case 'C':
            raw.cleared = value;
            break;
        default:
            break; // category, address, splits: not kept in a register
        }
    }
    // An entry cut off by the end of the text is reported and not converted, since some of its
    // lines may be lacking.
    if (any)
        out.errors.push_back("line " + std::to_string(record_line) + ": the last entry has no closing ^");
    return out;
}

} // namespace qvl
