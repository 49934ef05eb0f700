/*
 * Parses clrmamepro's text DAT format in two stages. A Tokenizer turns the bytes into words,
 * quoted texts and parentheses, each with its line number. A Parser pulls those tokens one at a
 * time and builds a tree of Blocks, recursing into nested blocks. The top-level loop keeps the
 * first "clrmamepro" block's name and turns each game, machine or resource block into a DatGame
 * with its rom blocks; any other block is parsed and dropped. Every syntax error goes through
 * Tokenizer::Fail, which throws DatError with the file name and line.
 */
#include "dat/ClrMameProDat.h"

#include "text/ControlBytes.h"

#include <optional>
#include <string_view>
#include <utility>

namespace dat {
namespace {

// Real DATs nest two deep (a game holds its roms); the limit keeps hostile input
// from exhausting the stack.
constexpr int MAX_NESTING = 16;

// End is both the default kind of a Token and what Next returns once the bytes run out, so a
// default-constructed Token already reads as the end.
enum class TokenKind { Word, Text, Open, Close, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; ///< a word, or a quoted text with its escapes undone
    // The line the token starts on, counted from 1, used in every error message.
    long line = 0;
};

/// A block as read: its texts by key in file order, and the blocks it holds.
struct Block {
    std::string name;
    // Key and value pairs in file order; a key may repeat, and Find returns the first one.
    std::vector<std::pair<std::string, std::string>> texts;
    // Nested blocks such as the rom blocks of a game, each read by a recursive ReadBlock.
    std::vector<Block> blocks;

    /// The text of the first `key`; nothing when there is none.
    std::optional<std::string_view> Find(std::string_view key) const
    {
        // The returned view points into this block's `texts`, so it is valid only while the block
        // lives; GameOf copies what it keeps into std::string.
        for (const auto& [text_key, value] : texts) {
            if (text_key == key)
                return value;
        }
        return std::nullopt;
    }

    /// The text of the first `key`; empty when there is none.
    std::string_view Text(std::string_view key) const { return Find(key).value_or(std::string_view()); }
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string Describe(const Token& token)
{
    switch (token.kind) {
    case TokenKind::Word:
        return "\"" + text::PrintableText(token.text) + "\"";
    case TokenKind::Text:
        return "the quoted text \"" + text::PrintableText(token.text) + "\"";
    case TokenKind::Open:
        return "\"(\"";
    case TokenKind::Close:
        return "\")\"";
    case TokenKind::End:
        // End leaves the switch for the return below, which also covers any value outside the
        // enum.
        break;
    }
    return "the end of the file";
}

/// Splits the text into words, quoted texts and parentheses, counting lines.
class Tokenizer {
public:
    Tokenizer(const std::string& file_name, std::string_view bytes)
        : file_name_(file_name)
        , bytes_(bytes)
    {
        // A UTF-8 byte order mark is skipped so that the first word does not begin with its three
        // bytes.
        if (bytes_.starts_with("\xEF\xBB\xBF"))
            at_ = 3;
    }

    Token Next()
    {
        // Blanks and comments are skipped first, so the token's line is the line its first byte is
        // on.
        SkipBlanksAndComments();
        Token token;
        token.line = line_;
        // At the end a Token of kind End comes back, and every later call returns it again.
        if (at_ == bytes_.size())
            return token;
        const char c = bytes_[at_];
        if (c == '(' || c == ')') {
            token.kind = c == '(' ? TokenKind::Open : TokenKind::Close;
            ++at_;
        } else if (c == '"') {
            token.kind = TokenKind::Text;
            token.text = QuotedText();
        } else {
            token.kind = TokenKind::Word;
            const std::size_t start = at_;
            // A word runs until a blank, a parenthesis or a quote, so `name(` gives the word
            // "name" and then an Open; a "//" inside a word is part of it, since comments are only
            // looked for between tokens.
            while (at_ < bytes_.size() && !IsBlank(bytes_[at_]) && bytes_[at_] != '(' && bytes_[at_] != ')'
                && bytes_[at_] != '"') {
                RefuseNul();
                ++at_;
            }
            token.text = bytes_.substr(start, at_ - start);
        }
        return token;
    }

    // Fail is also called by the Parser, so every error has the form "file: line N: reason".
    [[noreturn]] void Fail(long line, const std::string& reason) const
    {
        throw DatError(file_name_ + ": line " + std::to_string(line) + ": " + reason);
    }

private:
    void SkipBlanksAndComments()
    {
        while (at_ < bytes_.size()) {
            const char c = bytes_[at_];
            // Newlines are counted only here; quoted texts stop at a line break and words stop at
            // any blank, so no newline is consumed anywhere else.
            if (c == '\n') {
                ++line_;
                ++at_;
            } else if (IsBlank(c)) {
                ++at_;
            } else if (bytes_.substr(at_).starts_with("//")) {
                // A comment runs up to the newline but leaves it for the next pass to count;
                // without a final newline, find gives npos and the cursor goes to the end.
                at_ = std::min(bytes_.find('\n', at_), bytes_.size());
            } else {
                return;
            }
        }
    }

    /// The quoted text at the cursor, its escapes undone; it must close on its line.
    std::string QuotedText()
    {
        std::string text;
        ++at_;
        while (at_ < bytes_.size() && bytes_[at_] != '\n') {
            const char c = bytes_[at_];
            RefuseNul();
            if (c == '"') {
                ++at_;
                return text;
            }
            if (c == '\\' && at_ + 1 < bytes_.size() && (bytes_[at_ + 1] == '"' || bytes_[at_ + 1] == '\\')) {
                text += bytes_[at_ + 1];
                at_ += 2;
                continue;
            }
            text += c;
            ++at_;
        }
        // Fail throws, so nothing is returned here; the line reported is the one the text started
        // on, since the loop stops before its newline.
        Fail(line_, "a quoted text is not closed before the end of its line");
    }

    void RefuseNul() const
    {
        // A NUL among blanks is not a blank, so it reaches the word branch and is caught here as
        // well.
        if (bytes_[at_] == '\0')
            Fail(line_, "a NUL byte, which a DAT in text form does not hold");
    }

    const std::string& file_name_;
    std::string_view bytes_;
    std::size_t at_ = 0;
    long line_ = 1;
};

class Parser {
public:
    Parser(const std::string& file_name, std::string_view bytes)
        : tokens_(file_name, bytes)
    {
    }

    ClrMameProDat Read()
    {
        ClrMameProDat dat;
        bool header_read = false;
        // The top level holds only `word ( ... )` blocks; a stray ")" or a quoted text here fails
        // as "expected a block".
        for (Token word = tokens_.Next(); word.kind != TokenKind::End; word = tokens_.Next()) {
            if (word.kind != TokenKind::Word)
                tokens_.Fail(word.line, "expected a block such as game ( ... ), found " + Describe(word));
            const Token open = tokens_.Next();
            if (open.kind != TokenKind::Open)
                tokens_.Fail(open.line,
                    "expected \"(\" after \"" + text::PrintableText(word.text) + "\", found " + Describe(open));
            const Block block = ReadBlock(word.text, word.line, 1);
            // Only the first header block sets the name; any later one is parsed and ignored.
            if (block.name == "clrmamepro" && !header_read) {
                dat.name = std::string(block.Text("name"));
                header_read = true;
            } else if (block.name == "game" || block.name == "machine" || block.name == "resource") {
                dat.games.push_back(GameOf(block));
            }
        }
        return dat;
    }

private:
    /// The block `name` whose "(" was read, on `line`, up to and with its ")".
    Block ReadBlock(std::string name, long line, int depth)
    {
        // The top-level block has depth 1 and its rom blocks depth 2, so 16 levels are accepted
        // and the 17th fails.
        if (depth > MAX_NESTING)
            tokens_.Fail(line, "blocks nest deeper than " + std::to_string(MAX_NESTING));
        Block block;
        block.name = std::move(name);
        for (;;) {
            Token key = tokens_.Next();
            if (key.kind == TokenKind::Close)
                return block;
            if (key.kind == TokenKind::End)
                tokens_.Fail(line, "the block \"" + text::PrintableText(block.name) + "\" is not closed");
            if (key.kind != TokenKind::Word)
                tokens_.Fail(key.line,
                    "expected a key in the block \"" + text::PrintableText(block.name) + "\", found " + Describe(key));
            // A ")" or the end right after a key is reported as a key without a value, so `game (
            // name )` fails at name.
            Token value = tokens_.Next();
            // A key followed by "(" is a nested block: `rom ( crc 1234abcd )` inside a game
            // becomes a Block named rom in `blocks`.
            if (value.kind == TokenKind::Open)
                block.blocks.push_back(ReadBlock(std::move(key.text), key.line, depth + 1));
            else if (value.kind == TokenKind::Word || value.kind == TokenKind::Text)
                block.texts.emplace_back(std::move(key.text), std::move(value.text));
            else
                tokens_.Fail(key.line, "the key \"" + text::PrintableText(key.text) + "\" has no value");
        }
    }

    static DatGame GameOf(const Block& block)
    {
        DatGame game;
        game.name = std::string(block.Text("name"));
        for (const Block& rom : block.blocks) {
            // Only rom sub-blocks count. crc is passed as found or not found, so a missing crc
            // differs from an empty one, while the other keys default to empty.
            if (rom.name == "rom")
                game.roms.push_back(
                    RomOf(rom.Find("crc"), rom.Text("name"), rom.Text("size"), rom.Text("md5"), rom.Text("sha1")));
        }
        game.archive = IsGameArchive(game.roms);
        return game;
    }

    Tokenizer tokens_;
};

} // namespace

// Repeats the Tokenizer's skipping of the byte order mark, blanks and comments, then decides on
// the first byte left. A byte order mark, a comment line and then "game (" gives true; "<?xml"
// gives false, and so does input holding only blanks and comments.
bool IsClrMameProText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    for (std::size_t at = 0; at < bytes.size();) {
        if (IsBlank(bytes[at])) {
            ++at;
        } else if (bytes.substr(at).starts_with("//")) {
            at = std::min(bytes.find('\n', at), bytes.size());
        } else {
            return IsLetter(bytes[at]);
        }
    }
    return false;
}

ClrMameProDat ReadClrMameProDat(const std::string& file_name, std::string_view bytes)
{
    return Parser(file_name, bytes).Read();
}

} // namespace dat
