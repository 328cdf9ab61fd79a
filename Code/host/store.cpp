#include "host/store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "host/host.h"
#include "host/internal.h"

// File format, one item per line:
//   [HKLM\Software\Orlisca\Vellquorrant]   a key (its parents exist too)
//   Name=dword:0000002A                    a REG_DWORD of the key above
//   Name=sz:text                           a REG_SZ, without terminator
// Bytes below 0x20, 0x7F, '\', '=' and '[' in names and texts are written
// as \xHH. A key line holds at most 4 KiB; a value line at most a 255-byte
// name and 64 KiB of data in escaped form. Lines that break these rules are
// skipped, so a damaged file still yields every value it can.

namespace host {
namespace {

constexpr size_t kMaxName = 255;
constexpr size_t kMaxKeyLine = 4096;
constexpr size_t kMaxData = 64 * 1024;
constexpr size_t kMaxLine = 4 * (kMaxName + kMaxData) + 16;
constexpr std::string_view kRoot = "HKLM";
constexpr std::string_view kDwordTag = "dword:";
constexpr std::string_view kSzTag = "sz:";

// Handles carry the store's generation in their upper half, so a handle
// kept across a restart of the host is refused instead of naming another key.
static_assert(sizeof(HKey) >= 8);
constexpr HKey kFirstHandle = 0x100;

struct Value {
    std::string name;
    uint32_t type;
    std::string data;  // REG_DWORD: 4 bytes in memory order
};

struct Key {
    std::string path;  // "HKLM\\..." as first written
    std::vector<Value> values;
};

struct Store {
    bool loaded = false;
    // False when a store file exists that could not be read: rewriting it
    // from what little was read would lose the rest.
    bool writable = true;
    bool interrupt_next_write = false;
    std::string file;
    std::vector<Key> keys;  // keys[0] is the root
    uint64_t generation = 1;
};

Store& store()
{
    static Store s;
    return s;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A relative key path: one or more names of 1 to 255 bytes, separated by
// single backslashes, without control characters.
bool valid_key_names(std::string_view sub)
{
    size_t length = 0;
    for (unsigned char c : sub) {
        if (c == '\\') {
            if (length == 0)
                return false;
            length = 0;
        } else if (is_control(c) || ++length > kMaxName) {
            return false;
        }
    }
    return length > 0;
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
    for (size_t i = 0; i < s.keys.size(); ++i)
        if (same_name(s.keys[i].path, path))
            return static_cast<int>(i);
    return -1;
}

// Finds or adds a valid full path, adding its missing parents first.
int ensure_key(Store& s, std::string_view path)
{
    for (size_t end = kRoot.size(); end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '\\')
            continue;
        if (find_key(s, path.substr(0, end)) < 0)
            s.keys.push_back(Key{std::string(path.substr(0, end)), {}});
    }
    return find_key(s, path);
}

Value* find_value(Key& key, std::string_view name)
{
    for (Value& v : key.values)
        if (same_name(v.name, name))
            return &v;
    return nullptr;
}

// Replaces a value of the same name (keeping its first spelling) or adds it.
void put_value(Key& key, Value value)
{
    if (Value* old = find_value(key, value.name)) {
        old->type = value.type;
        old->data = std::move(value.data);
    } else
        key.values.push_back(std::move(value));
}

// ---- text form ----

bool needs_escape(unsigned char c) { return is_control(c) || c == '\\' || c == '=' || c == '['; }

void append_escaped(std::string& out, std::string_view bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : bytes) {
        if (needs_escape(c)) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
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

bool parse_dword(std::string_view text, std::string& data)
{
    if (text.empty() || text.size() > 8)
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

// Parses "name=dword:..." or "name=sz:..."; false for a malformed line.
bool parse_value(std::string_view line, Value& value)
{
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !unescape(line.substr(0, eq), value.name) ||
        value.name.size() > kMaxName)
        return false;
    const std::string_view rest = line.substr(eq + 1);
    if (rest.starts_with(kDwordTag)) {
        value.type = REG_DWORD;
        return parse_dword(rest.substr(kDwordTag.size()), value.data);
    }
    if (rest.starts_with(kSzTag)) {
        value.type = REG_SZ;
        return unescape(rest.substr(kSzTag.size()), value.data) && value.data.size() <= kMaxData;
    }
    return false;
}

// Reads one line without its end (LF, or CR LF). A line longer than
// kMaxLine is cut there and marked overlong. False at the end of the file.
bool read_line(FILE* f, std::string& line, bool& overlong)
{
    line.clear();
    overlong = false;
    int c;
    bool any = false;
    while ((c = std::getc(f)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() < kMaxLine)
            line += static_cast<char>(c);
        else
            overlong = true;
    }
    if (!overlong && !line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

void parse(FILE* f, Store& s)
{
    std::string line;
    bool overlong;
    int current = -1;  // the key that value lines belong to; -1: none
    while (read_line(f, line, overlong)) {
        const bool key_line = !line.empty() && line[0] == '[';
        if (key_line) {
            const std::string_view path = std::string_view(line).substr(1, line.size() - 2);
            const bool ok = !overlong && line.size() >= 2 && line.back() == ']' && valid_key_path(path);
            current = ok ? ensure_key(s, path) : -1;
            continue;
        }
        Value value;
        if (!overlong && current >= 0 && parse_value(line, value))
            put_value(s.keys[static_cast<size_t>(current)], std::move(value));
    }
}

std::string serialise(const Store& s)
{
    std::string out;
    for (const Key& key : s.keys) {
        out += '[';
        out += key.path;
        out += "]\n";
        for (const Value& v : key.values) {
            append_escaped(out, v.name);
            out += '=';
            if (v.type == REG_DWORD) {
                uint32_t n;
                std::memcpy(&n, v.data.data(), sizeof n);
                char digits[9];
                std::snprintf(digits, sizeof digits, "%08X", n);
                out += kDwordTag;
                out += digits;
            } else {
                out += kSzTag;
                append_escaped(out, v.data);
            }
            out += '\n';
        }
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
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces the store file: a temporary file beside it, synced, then renamed
// over it, so a reader sees either the old or the new content in full.
bool write_store(Store& s)
{
    if (s.file.empty() || !make_folders(folder_of(s.file)))
        return false;
    const std::string temp = s.file + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, 0600) == 0 && write_all(fd, serialise(s)) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && s.interrupt_next_write) {
        s.interrupt_next_write = false;
        return false;  // the temporary file stays, as after a crash
    }
    if (!ok || std::rename(temp.c_str(), s.file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(folder_of(s.file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

void drop_store()
{
    Store& s = store();
    const uint64_t next = s.generation + 1;
    s = Store{};
    s.generation = next;
}

// Reads the store file, or makes a new one holding the installer's keys.
void load(Store& s)
{
    s.loaded = true;
    detail::on_shutdown(drop_store);
    s.file = config().store_path.empty() ? default_store_file() : config().store_path;
    s.keys.push_back(Key{std::string(kRoot), {}});
    FILE* f = s.file.empty() ? nullptr : std::fopen(s.file.c_str(), "re");
    if (f) {
        parse(f, s);
        s.writable = !std::ferror(f);
        std::fclose(f);
        return;
    }
    if (!s.file.empty() && errno != ENOENT) {
        s.writable = false;
        return;
    }
    for (const std::string& path : config().install_keys)
        if (valid_key_path(path))
            ensure_key(s, path);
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

int key_index(const Store& s, HKey key)
{
    if (key == HKEY_LOCAL_MACHINE)
        return 0;
    const uint64_t generation = static_cast<uint64_t>(key) >> 32;
    const uint64_t low = static_cast<uint64_t>(key) & 0xFFFFFFFFu;
    if (generation != s.generation || low < kFirstHandle || low - kFirstHandle >= s.keys.size())
        return -1;
    return static_cast<int>(low - kFirstHandle);
}

// Applies a change and writes the store; undoes the change when the file
// cannot be written, so memory never holds what the file does not.
template <class Change>
long commit(Store& s, Change change)
{
    if (!s.writable)
        return ERROR_ACCESS_DENIED;
    std::vector<Key> before = s.keys;
    change(s);
    if (write_store(s))
        return ERROR_SUCCESS;
    s.keys = std::move(before);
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
        if (const long r = commit(*s, [&](Store& st) { st.keys.push_back(Key{path, {}}); }))
            return r;
    }
    *out = handle_of(*s, find_key(*s, path));
    return ERROR_SUCCESS;
}

long reg_query_value(HKey key, const char* name, uint32_t* type, void* data, uint32_t* size)
{
    Store* s = active_store();
    const int index = s ? key_index(*s, key) : -1;
    if (index < 0)
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    const Value* v = find_value(s->keys[static_cast<size_t>(index)], name ? name : "");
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
    Store* s = active_store();
    const int index = s ? key_index(*s, key) : -1;
    if (index < 0)
        return ERROR_INVALID_HANDLE;
    const char* bytes = static_cast<const char*>(data);
    if (type == REG_SZ && size > 0 && bytes && bytes[size - 1] == '\0')
        --size;
    const bool size_ok = type == REG_DWORD ? size == 4 : (type == REG_SZ && size <= kMaxData);
    name = name ? name : "";
    if (!size_ok || (size > 0 && !bytes) || std::strlen(name) > kMaxName)
        return ERROR_INVALID_PARAMETER;
    Value value{name, type, std::string(bytes ? bytes : "", size)};
    return commit(*s, [&](Store& st) {
        put_value(st.keys[static_cast<size_t>(index)], std::move(value));
    });
}

long reg_delete_value(HKey key, const char* name)
{
    Store* s = active_store();
    const int index = s ? key_index(*s, key) : -1;
    if (index < 0)
        return ERROR_INVALID_HANDLE;
    Key& k = s->keys[static_cast<size_t>(index)];
    const Value* v = find_value(k, name ? name : "");
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    const size_t at = static_cast<size_t>(v - k.values.data());
    return commit(*s, [&](Store& st) {
        auto& values = st.keys[static_cast<size_t>(index)].values;
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
    });
}

namespace test {
void interrupt_next_store_write() { store().interrupt_next_write = true; }
}  // namespace test

}  // namespace host
