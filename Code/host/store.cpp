#include "host/store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "host/host.h"
#include "host/host_test.h"
#include "host/internal.h"

// File format, one item per line:
//   [HKLM\Software\Orlisca\Vellquorrant]   a key (its parents exist too)
//   Name=dword:0000002A                    a REG_DWORD of the key above, 8 hex digits
//   Name="text"                            a REG_SZ, without terminator
//   Name=sz:text                           a REG_SZ as older files hold it
// Bytes below 0x20, 0x7F and '\' are written as \xHH, and so are '=', '['
// and a blank at either end in names and '"' in texts. Blanks around a key
// line, its path and a name do not count. A key line holds at most 4 KiB;
// a value line at most a 255-byte name and 64 KiB of data in escaped form.
// Every other line is kept as read and written back below the same key line,
// so a hand edit is never erased; lines below a damaged key line belong to
// no key. A quoted text that lost its closing quote was cut and is not read.

namespace host {
namespace {

constexpr size_t kMaxName = 255;
constexpr size_t kMaxKeyLine = 4096;
constexpr size_t kMaxData = 64 * 1024;
constexpr size_t kMaxLine = 4 * (kMaxName + kMaxData) + 16;
// A larger file is not a store we wrote; refusing it bounds the memory.
constexpr size_t kMaxFile = 64 * 1024 * 1024;
constexpr std::string_view kRoot = "HKLM";
constexpr std::string_view kDwordTag = "dword:";
constexpr std::string_view kSzTag = "sz:";
constexpr uint32_t kKeptLine = 0;  // an entry that is a line kept as read
constexpr int kNotRegular = -1;    // a read error: the path names no regular file
constexpr int kInterrupted = -2;   // a write error: stopped on purpose before the rename

// Handles carry the store's generation in their upper half, so a handle
// kept across a restart of the host is refused instead of naming another key.
static_assert(sizeof(HKey) >= 8);
constexpr HKey kFirstHandle = 0x100;

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

// Names as index keys, compared without case and looked up without a copy.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const
    {
        size_t h = 14695981039346656037ull;  // FNV-1a
        for (char c : name)
            h = (h ^ static_cast<unsigned char>(lower(c))) * 1099511628211ull;
        return h;
    }
};
struct SameName {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return same_name(a, b); }
};
template <class T>
using NameIndex = std::unordered_map<std::string, T, NameHash, SameName>;

struct Entry {
    uint32_t type;  // REG_DWORD, REG_SZ or kKeptLine
    std::string name;
    std::string data;  // REG_DWORD: 4 bytes in memory order; kept line: the line
};

struct Key {
    std::string path;  // "HKLM\\..." as first written; empty: a damaged key line
    std::vector<Entry> entries;  // values and kept lines in file order
    NameIndex<size_t> values;    // value name -> entry
};

struct Store {
    bool loaded = false;
    // False when a store file exists that could not be read: rewriting it
    // from what little was read would lose the rest.
    bool writable = true;
    bool warned = false;
    bool interrupt_next_write = false;
    std::string file;
    std::vector<std::string> preamble;  // lines above the first key line
    std::vector<Key> keys;  // keys[0] is the root
    NameIndex<int> index;  // path -> key
    uint64_t generation = 1;
};

Store& store()
{
    static Store s;
    return s;
}

// One message per session: the player needs to know once that settings
// will not last, not at every change.
void warn(Store& s, const std::string& text)
{
    if (s.warned)
        return;
    s.warned = true;
    std::fprintf(stderr, "vellquorrant: %s\n", text.c_str());
}

std::string reason(int error)
{
    return error == kNotRegular ? "it is not a regular file" : std::strerror(error);
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A relative key path: one or more names of 1 to 255 bytes, separated by
// single backslashes, without control characters or blanks at their ends.
bool valid_key_names(std::string_view sub)
{
    size_t start = 0;
    for (size_t i = 0; i <= sub.size(); ++i) {
        if (i < sub.size() && sub[i] != '\\') {
            if (is_control(static_cast<unsigned char>(sub[i])))
                return false;
            continue;
        }
        const std::string_view name = sub.substr(start, i - start);
        if (name.empty() || name.size() > kMaxName || trim(name).size() != name.size())
            return false;
        start = i + 1;
    }
    return true;
}

// A full key path: the root, optionally followed by "\" and names.
bool valid_key_path(std::string_view path)
{
    if (path.size() + 2 > kMaxKeyLine || path.size() < kRoot.size() ||
        !same_name(path.substr(0, kRoot.size()), kRoot))
        return false;
    if (path.size() == kRoot.size())
        return true;
    return path[kRoot.size()] == '\\' && valid_key_names(path.substr(kRoot.size() + 1));
}

int find_key(const Store& s, std::string_view path)
{
    const auto it = s.index.find(path);
    return it == s.index.end() ? -1 : it->second;
}

int add_key(Store& s, std::string path)
{
    const int index = static_cast<int>(s.keys.size());
    s.index.emplace(path, index);
    s.keys.push_back(Key{std::move(path), {}, {}});
    return index;
}

void remove_last_key(Store& s)
{
    s.index.erase(s.index.find(s.keys.back().path));
    s.keys.pop_back();
}

// Finds or adds a valid full path, adding its missing parents first.
int ensure_key(Store& s, std::string_view path)
{
    size_t end = path.size();
    int index;
    while ((index = find_key(s, path.substr(0, end))) < 0)
        end = path.rfind('\\', end - 1);
    while (end < path.size()) {
        end = std::min(path.find('\\', end + 1), path.size());
        index = add_key(s, std::string(path.substr(0, end)));
    }
    return index;
}

Entry* find_value(Key& key, std::string_view name)
{
    const auto it = key.values.find(name);
    return it == key.values.end() ? nullptr : &key.entries[it->second];
}

void append_entry(Key& key, Entry entry)
{
    if (entry.type != kKeptLine)
        key.values.emplace(entry.name, key.entries.size());
    key.entries.push_back(std::move(entry));
}

void remove_last_value(Key& key)
{
    key.values.erase(key.values.find(key.entries.back().name));
    key.entries.pop_back();
}

void reindex(Key& key)
{
    key.values.clear();
    for (size_t i = 0; i < key.entries.size(); ++i)
        if (key.entries[i].type != kKeptLine)
            key.values.emplace(key.entries[i].name, i);
}

// Replaces a value of the same name (keeping its first spelling) or adds it.
void put_value(Key& key, Entry value)
{
    if (Entry* old = find_value(key, value.name)) {
        old->type = value.type;
        old->data = std::move(value.data);
    } else {
        append_entry(key, std::move(value));
    }
}

// ---- text form ----

void append_hex(std::string& out, unsigned char c)
{
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
}

void append_name(std::string& out, std::string_view name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool end_blank = is_blank(name[i]) && (i == 0 || i + 1 == name.size());
        if (is_control(c) || c == '\\' || c == '=' || c == '[' || end_blank)
            append_hex(out, c);
        else
            out += name[i];
    }
}

void append_text(std::string& out, std::string_view text)
{
    out += '"';
    for (unsigned char c : text) {
        if (is_control(c) || c == '\\' || c == '"')
            append_hex(out, c);
        else
            out += static_cast<char>(c);
    }
    out += '"';
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lower(c);
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

bool unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 3 >= text.size())
            return false;
        const int hi = hex_digit(text[i + 2]), lo = hex_digit(text[i + 3]);
        if (text[i + 1] != 'x' || hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi << 4 | lo);
        i += 3;
    }
    return true;
}

// Exactly the 8 digits the writer writes: fewer means the line was cut.
bool parse_dword(std::string_view text, std::string& data)
{
    if (text.size() != 8)
        return false;
    uint32_t v = 0;
    for (char c : text) {
        const int d = hex_digit(c);
        if (d < 0)
            return false;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    data.assign(reinterpret_cast<const char*>(&v), sizeof v);
    return true;
}

bool parse_quoted(std::string_view text, std::string& data)
{
    if (text.size() < 2 || text.back() != '"')
        return false;
    const std::string_view inside = text.substr(1, text.size() - 2);
    return inside.find('"') == std::string_view::npos && unescape(inside, data) && data.size() <= kMaxData;
}

// Parses a value line without its line end; false for anything else.
bool parse_value(std::string_view line, Entry& value)
{
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !unescape(trim(line.substr(0, eq)), value.name) ||
        value.name.size() > kMaxName)
        return false;
    std::string_view rest = line.substr(eq + 1);
    while (!rest.empty() && is_blank(rest.front()))
        rest.remove_prefix(1);
    value.type = REG_SZ;
    if (rest.starts_with('"'))
        return parse_quoted(trim(rest), value.data);
    if (rest.starts_with(kSzTag))  // blanks at its end are part of the text
        return unescape(rest.substr(kSzTag.size()), value.data) && value.data.size() <= kMaxData;
    value.type = REG_DWORD;
    return rest.starts_with(kDwordTag) && parse_dword(trim(rest.substr(kDwordTag.size())), value.data);
}

// The path of a key line "[path]" (blanks trimmed); false for a damaged one.
bool parse_key_line(std::string_view line, std::string_view& path)
{
    if (line.size() < 2 || line.back() != ']')
        return false;
    path = trim(line.substr(1, line.size() - 2));
    return valid_key_path(path);
}

std::string_view without_line_end(std::string_view line)
{
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// A damaged key line starts a section of kept lines that names no key.
int add_damaged_section(Store& s, std::string_view line)
{
    s.keys.push_back(Key{{}, {Entry{kKeptLine, {}, std::string(line)}}, {}});
    return static_cast<int>(s.keys.size() - 1);
}

void keep_line(Store& s, int section, std::string_view line)
{
    if (section < 0)
        s.preamble.emplace_back(line);
    else
        append_entry(s.keys[static_cast<size_t>(section)], Entry{kKeptLine, {}, std::string(line)});
}

void parse_line(Store& s, std::string_view line, int& section)
{
    const std::string_view content = without_line_end(line);
    const std::string_view bare = trim(content);
    if (bare.starts_with('[')) {
        std::string_view path;
        section = parse_key_line(bare, path) ? ensure_key(s, path) : add_damaged_section(s, line);
        return;
    }
    Entry value;
    const bool in_key = section >= 0 && !s.keys[static_cast<size_t>(section)].path.empty();
    if (in_key && line.size() <= kMaxLine && parse_value(content, value))
        put_value(s.keys[static_cast<size_t>(section)], std::move(value));
    else
        keep_line(s, section, line);
}

void parse(std::string_view text, Store& s)
{
    int section = -1;  // the key or damaged section of the lines; -1: above every key line
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        parse_line(s, text.substr(start, end - start), section);
        start = end + 1;
    }
}

void append_entry_line(std::string& out, const Entry& e)
{
    if (e.type == kKeptLine) {
        out += e.data;
    } else {
        append_name(out, e.name);
        out += '=';
        if (e.type == REG_DWORD) {
            uint32_t n;
            std::memcpy(&n, e.data.data(), sizeof n);
            char digits[9];
            std::snprintf(digits, sizeof digits, "%08X", n);
            out.append(kDwordTag).append(digits);
        } else {
            append_text(out, e.data);
        }
    }
    out += '\n';
}

std::string serialise(const Store& s)
{
    std::string out;
    for (const std::string& line : s.preamble)
        out.append(line).append("\n");
    for (const Key& key : s.keys) {
        if (!key.path.empty())
            out.append("[").append(key.path).append("]\n");
        for (const Entry& e : key.entries)
            append_entry_line(out, e);
    }
    return out;
}

// ---- the file ----

std::string default_store_file()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/vellquorrant/registry.txt";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config/vellquorrant/registry.txt";
    return {};
}

std::string folder_of(const std::string& file)
{
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash == 0 ? 1 : slash);
}

std::string temp_of(const std::string& file) { return file + ".tmp"; }

// Creates the missing folders of a path, each private to the user.
bool make_folders(const std::string& folder)
{
    for (size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '/')
            continue;
        const std::string part = folder.substr(0, end);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool write_all(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads a whole regular file of at most kMaxFile bytes. Anything else is
// refused without waiting on it (a FIFO would block the open). 0 or the error.
int read_file(const std::string& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int error = fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? kNotRegular : 0;
    char buffer[64 * 1024];
    while (!error) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0 && text.size() + static_cast<size_t>(n) > kMaxFile)
            error = EFBIG;
        else if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return error;
}

// Replaces the store file: a temporary file beside it, synced, then renamed
// over it, so a reader sees either the old or the new content in full.
// 0 or the error.
int replace_file(Store& s)
{
    if (!make_folders(folder_of(s.file)))
        return errno;
    const std::string temp = temp_of(s.file);
    ::unlink(temp.c_str());  // whatever was left there is never opened
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = (fchmod(fd, 0600) == 0 && write_all(fd, serialise(s)) && fsync(fd) == 0) ? 0 : errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && s.interrupt_next_write) {
        s.interrupt_next_write = false;
        return kInterrupted;  // the temporary file stays, as after a crash
    }
    if (!error && std::rename(temp.c_str(), s.file.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    // Make the rename itself durable.
    const int dir = ::open(folder_of(s.file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return 0;
}

bool write_store(Store& s)
{
    if (s.file.empty())
        return false;
    const int error = replace_file(s);
    if (error > 0)
        warn(s, "settings store " + s.file + " cannot be written (" + reason(error) + "); settings are not saved");
    return error == 0;
}

// A store reached through a symbolic link is read and replaced at the
// link's target, so the link stays. False when the link leads nowhere.
bool follow_link(Store& s)
{
    struct stat st {};
    if (lstat(s.file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return true;
    char* target = realpath(s.file.c_str(), nullptr);
    if (!target)
        return false;
    s.file = target;
    std::free(target);
    return true;
}

// Leaves the store read-only, so the file is never replaced by less than it holds.
void refuse(Store& s, const std::string& why)
{
    s.writable = false;
    warn(s, "settings store " + s.file + " " + why + "; default settings are used and none are saved");
}

// Reads the store file if there is one.
void read_store(Store& s)
{
    if (s.file.empty()) {
        warn(s, "no settings folder (neither XDG_CONFIG_HOME nor HOME is set); settings are not saved");
        return;
    }
    if (!follow_link(s)) {
        refuse(s, "is a symbolic link that leads nowhere");
        return;
    }
    ::unlink(temp_of(s.file).c_str());  // left by a write that was killed
    std::string text;
    const int error = read_file(s.file, text);
    if (error == ENOENT || error == ENOTDIR)
        return;  // no store yet
    if (error)
        refuse(s, "cannot be read (" + reason(error) + ")");
    else
        parse(text, s);
}

void drop_store()
{
    Store& s = store();
    const uint64_t next = s.generation + 1;
    s = Store{};
    s.generation = next;
}

// Reads the store, then plays the installer for any of its keys that are
// missing (a new, empty or damaged store), so settings can be saved.
void load(Store& s)
{
    s.loaded = true;
    detail::on_shutdown(drop_store);
    s.file = config().store_path.empty() ? default_store_file() : config().store_path;
    add_key(s, std::string(kRoot));
    read_store(s);
    bool added = false;
    for (const std::string& path : config().install_keys) {
        if (valid_key_path(path) && find_key(s, path) < 0) {
            ensure_key(s, path);
            added = true;
        }
    }
    if (added && s.writable)
        write_store(s);  // when this fails the keys still serve this session
}

Store* active_store()
{
    if (!is_initialised())
        return nullptr;
    Store& s = store();
    if (!s.loaded)
        load(s);
    return &s;
}

HKey handle_of(const Store& s, int index)
{
    return (static_cast<HKey>(s.generation) << 32) + kFirstHandle + static_cast<HKey>(index);
}

// The key a handle names; -1 for a stale, forged or damaged-section handle.
int key_index(const Store& s, HKey key)
{
    if (key == HKEY_LOCAL_MACHINE)
        return 0;
    const uint64_t generation = static_cast<uint64_t>(key) >> 32;
    const uint64_t low = static_cast<uint64_t>(key) & 0xFFFFFFFFu;
    if (generation != s.generation || low < kFirstHandle || low - kFirstHandle >= s.keys.size() ||
        s.keys[low - kFirstHandle].path.empty())
        return -1;
    return static_cast<int>(low - kFirstHandle);
}

Key* key_of(HKey key)
{
    Store* s = active_store();
    const int index = s ? key_index(*s, key) : -1;
    return index < 0 ? nullptr : &s->keys[static_cast<size_t>(index)];
}

// Applies a change and writes the store; undoes the change when the file
// cannot be written, so memory never holds what the file does not.
template <class Apply, class Undo>
long commit(Apply apply, Undo undo)
{
    Store& s = store();
    if (!s.writable)
        return ERROR_ACCESS_DENIED;
    apply();
    if (write_store(s))
        return ERROR_SUCCESS;
    undo();
    return ERROR_WRITE_FAULT;
}

// The loaded store and the full path of parent + sub, or an error code.
// *out is 0 after any failure once the store is loaded.
long child_path(HKey parent, const char* sub, HKey* out, Store** store, std::string* path)
{
    Store* s = active_store();
    if (!s)
        return ERROR_INVALID_HANDLE;
    if (out)
        *out = 0;
    const int index = key_index(*s, parent);
    if (index < 0)
        return ERROR_INVALID_HANDLE;
    if (!out || (sub && *sub && !valid_key_names(sub)))
        return ERROR_INVALID_PARAMETER;
    *path = s->keys[static_cast<size_t>(index)].path;
    if (sub && *sub)
        path->append("\\").append(sub);
    if (path->size() + 2 > kMaxKeyLine)
        return ERROR_INVALID_PARAMETER;
    *store = s;
    return ERROR_SUCCESS;
}

}  // namespace

long reg_open_key(HKey parent, const char* sub, HKey* out)
{
    Store* s = nullptr;
    std::string path;
    if (const long error = child_path(parent, sub, out, &s, &path))
        return error;
    const int index = find_key(*s, path);
    if (index < 0)
        return ERROR_FILE_NOT_FOUND;
    *out = handle_of(*s, index);
    return ERROR_SUCCESS;
}

long reg_create_key(HKey parent, const char* sub, HKey* out)
{
    Store* s = nullptr;
    std::string path;
    if (const long error = child_path(parent, sub, out, &s, &path))
        return error;
    if (find_key(*s, path) < 0) {
        if (find_key(*s, path.substr(0, path.rfind('\\'))) < 0)
            return ERROR_FILE_NOT_FOUND;
        if (const long r = commit([&] { add_key(*s, path); }, [&] { remove_last_key(*s); }))
            return r;
    }
    *out = handle_of(*s, find_key(*s, path));
    return ERROR_SUCCESS;
}

long reg_query_value(HKey key, const char* name, uint32_t* type, void* data, uint32_t* size)
{
    Key* k = key_of(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    const Entry* v = find_value(*k, name ? name : "");
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    const uint32_t stored = static_cast<uint32_t>(v->data.size());
    const uint32_t needed = stored + (v->type == REG_SZ ? 1 : 0);
    if (type)
        *type = v->type;
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data) {
        std::memcpy(data, v->data.data(), stored);
        if (v->type == REG_SZ)
            static_cast<char*>(data)[stored] = '\0';
    }
    if (size)
        *size = needed;
    return ERROR_SUCCESS;
}

long reg_set_value(HKey key, const char* name, uint32_t type, const void* data, uint32_t size)
{
    Key* k = key_of(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    const char* bytes = static_cast<const char*>(data);
    if (type == REG_SZ && size > 0 && bytes && bytes[size - 1] == '\0')
        --size;
    const bool size_ok = type == REG_DWORD ? size == 4 : (type == REG_SZ && size <= kMaxData);
    name = name ? name : "";
    if (!size_ok || (size > 0 && !bytes) || std::strlen(name) > kMaxName)
        return ERROR_INVALID_PARAMETER;
    Entry value{type, name, std::string(bytes ? bytes : "", size)};
    if (Entry* old = find_value(*k, name)) {
        const Entry before = *old;
        return commit([&] { put_value(*k, std::move(value)); }, [&] { *old = before; });
    }
    return commit([&] { append_entry(*k, std::move(value)); }, [&] { remove_last_value(*k); });
}

long reg_delete_value(HKey key, const char* name)
{
    Key* k = key_of(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    const Entry* v = find_value(*k, name ? name : "");
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    const auto at = static_cast<std::ptrdiff_t>(v - k->entries.data());
    Entry removed = *v;
    return commit(
        [&] {
            k->entries.erase(k->entries.begin() + at);
            reindex(*k);
        },
        [&] {
            k->entries.insert(k->entries.begin() + at, std::move(removed));
            reindex(*k);
        });
}

namespace test {
void interrupt_next_store_write() { store().interrupt_next_write = true; }
}  // namespace test

}  // namespace host
