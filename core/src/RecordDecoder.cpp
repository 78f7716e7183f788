// Decoding of scanner records and saved scans with simdjson On-Demand: strict, whole or not at all,
// and iterative over the tree (On-Demand itself sets no nesting limit; our stacks live on the heap).
#include "RecordKeys.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <simdjson.h>
#include <sorvane/core/Error.h>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/ScopeGuard.h>
#include <string>
#include <vector>

namespace sorvane::json {
namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

static_assert(decodePadding >= simdjson::SIMDJSON_PADDING);

// A parser's buffers grow to the largest document it has seen (about six bytes per input byte);
// after a document larger than this they are released instead of staying with the thread.
constexpr std::size_t retainedParserCapacity = 4 * 1024 * 1024;

// The deepest nesting of objects and arrays a document may have: trees of about 131,000 levels.
// simdjson's development checks hold it to this; beyond it decoding fails with a message.
constexpr std::size_t maxNesting = std::size_t{1} << 18;

// The objects of the format, as messages name them.
enum class Where { record, progress, result, node, entry, timings };

std::string_view describe(Where where) {
    switch (where) {
    case Where::record:
        return "a scanner record";
    case Where::progress:
        return "a progress record";
    case Where::result:
        return "a scan result";
    case Where::node:
        return "a tree node";
    case Where::entry:
        return "a file entry";
    case Where::timings:
        return "the scan timings";
    }
    return "the JSON text";
}

// The JSON value a key must hold.
enum class Expect { text, u64, u32, i64, boolean, number, object, array };

std::string_view describe(Expect expect) {
    switch (expect) {
    case Expect::text:
        return "a string";
    case Expect::u64:
        return "an unsigned 64-bit integer";
    case Expect::u32:
        return "an unsigned 32-bit integer";
    case Expect::i64:
        return "a signed 64-bit integer";
    case Expect::boolean:
        return "true or false";
    case Expect::number:
        return "a number";
    case Expect::object:
        return "an object";
    case Expect::array:
        return "an array";
    }
    return "a value";
}

std::string quoted(std::string_view text) {
    // Long values are cut at a character boundary; the text is valid UTF-8 (simdjson checked it).
    constexpr std::size_t shown = 60;
    std::size_t end = std::min(text.size(), shown);
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    std::string out = "\"";
    out += text.substr(0, end);
    out += end < text.size() ? "...\"" : "\"";
    return out;
}

// simdjson's own explanation, to go in parentheses inside our sentence.
std::string explanation(error_code code) {
    std::string text = simdjson::error_message(code);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

[[noreturn]] void failSyntax(Where where, error_code code) {
    throw Error("The JSON text of " + std::string{describe(where)} + " is malformed (" + explanation(code) +
                ").");
}

[[noreturn]] void failMissing(Where where, std::string_view key) {
    throw Error("The key " + quoted(key) + " is missing from " + std::string{describe(where)} + ".");
}

// Called before entering a container, so that nesting beyond `maxNesting` fails cleanly.
void requireNestingRoom(const od::value& value, Where where) {
    if (static_cast<std::size_t>(value.current_depth()) + 2 >= maxNesting) {
        throw Error("The JSON text of " + std::string{describe(where)} + " is nested too deeply.");
    }
}

bool isNull(od::value& value) {
    bool null = false;
    return value.is_null().get(null) == simdjson::SUCCESS && null;
}

// The key and object a value belongs to, for messages.
struct Field {
    Where where;
    std::string_view key;

    [[noreturn]] void fail(Expect expect, error_code code, od::value& value) const {
        const std::string subject = "The value of " + quoted(key) + " in " + std::string{describe(where)};
        switch (code) {
        case simdjson::INCORRECT_TYPE:
            if (isNull(value)) {
                throw Error("The key " + quoted(key) + " of " + std::string{describe(where)} +
                            " is null, but it needs a value.");
            }
            throw Error(subject + " is not " + std::string{describe(expect)} + ".");
        case simdjson::NUMBER_OUT_OF_RANGE:
            throw Error(subject + " is out of range for " + std::string{describe(expect)} + ".");
        default:
            throw Error(subject + " is malformed (" + explanation(code) + ").");
        }
    }

    [[noreturn]] void failText(std::string_view text, std::string_view allowed) const {
        throw Error("The value " + quoted(text) + " of " + quoted(key) + " in " +
                    std::string{describe(where)} + " is not " + std::string{allowed} + ".");
    }
};

// Scalar reads by field type. Integers take JSON integer literals only: 5.0 and 5e0 are refused.
error_code get(od::value& value, std::uint64_t& out) {
    return value.get_uint64().get(out);
}
error_code get(od::value& value, std::int64_t& out) {
    return value.get_int64().get(out);
}
error_code get(od::value& value, bool& out) {
    return value.get_bool().get(out);
}
error_code get(od::value& value, double& out) {
    return value.get_double().get(out);
}

error_code get(od::value& value, std::uint32_t& out) {
    std::uint64_t wide = 0;
    if (const error_code error = value.get_uint64().get(wide)) {
        return error;
    }
    if (wide > std::numeric_limits<std::uint32_t>::max()) {
        return simdjson::NUMBER_OUT_OF_RANGE;
    }
    out = static_cast<std::uint32_t>(wide);
    return simdjson::SUCCESS;
}

// Text without escapes (nearly every name and path) is copied straight from the input, so the parser's
// string buffer never holds a second copy of the tree's paths. The input's UTF-8 and control characters
// were checked when it was indexed.
error_code get(od::value& value, std::string& out) {
    const std::string_view token = value.raw_json_token(); // from its first byte up to the next token
    const std::size_t close = token.find('"', 1); // without escapes, the first quote inside closes it
    if (token.starts_with('"') && close != std::string_view::npos &&
        token.substr(1, close - 1).find('\\') == std::string_view::npos) {
        if (const error_code error = value.get_raw_json_string().error()) {
            return error;
        }
        out.assign(token.substr(1, close - 1));
        return simdjson::SUCCESS;
    }
    std::string_view text;
    const error_code error = value.get_string().get(text);
    if (!error) {
        out.assign(text);
    }
    return error;
}

template <class T> constexpr Expect expectationOf() {
    if constexpr (std::is_same_v<T, std::uint64_t>) {
        return Expect::u64;
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return Expect::u32;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return Expect::i64;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Expect::boolean;
    } else if constexpr (std::is_same_v<T, double>) {
        return Expect::number;
    } else {
        static_assert(std::is_same_v<T, std::string>);
        return Expect::text;
    }
}

template <class T> void read(od::value& value, const Field& field, T& out) {
    if (const error_code error = get(value, out)) {
        field.fail(expectationOf<T>(), error, value);
    }
}

// An optional key: null reads as absent.
template <class T> void readOptional(od::value& value, const Field& field, std::optional<T>& out) {
    T item{};
    if (const error_code error = get(value, item)) {
        if (error != simdjson::INCORRECT_TYPE || !isNull(value)) {
            field.fail(expectationOf<T>(), error, value);
        }
        out.reset();
        return;
    }
    out = std::move(item);
}

// A key with a default: null reads as the default.
template <class T> void readOr(od::value& value, const Field& field, T& out, T fallback) {
    std::optional<T> item;
    readOptional(value, field, item);
    out = item.value_or(fallback);
}

template <RawValueEnum E>
void readRaw(od::value& value, const Field& field, E& out, std::string_view allowed) {
    std::string_view text;
    if (const error_code error = value.get_string().get(text)) {
        field.fail(Expect::text, error, value);
    }
    const std::optional<E> parsed = fromRawValue<E>(text);
    if (!parsed) {
        field.failText(text, allowed);
    }
    out = *parsed;
}

od::object openObject(od::value& value, const Field& field) {
    od::object object;
    if (const error_code error = value.get_object().get(object)) {
        field.fail(Expect::object, error, value);
    }
    return object;
}

od::array openArray(od::value& value, const Field& field) {
    od::array array;
    if (const error_code error = value.get_array().get(array)) {
        field.fail(Expect::array, error, value);
    }
    return array;
}

// The key of a field. Keys without escapes (every key this format knows) are read in place; an
// escaped key is unescaped, so "n\u0061me" still means "name".
error_code keyOf(od::field& field, std::string_view& key) {
    const char* const start = field.key().raw();
    const char* end = start;
    while (*end != '"') {
        if (*end == '\\') {
            return field.unescaped_key().get(key);
        }
        ++end;
    }
    key = {start, static_cast<std::size_t>(end - start)};
    return simdjson::SUCCESS;
}

// Finds a field's key in its table. Our writers emit keys in table order, so the keys from the one
// after the last match onwards are compared first, in place in the input: their bytes, then the
// closing quote, which cannot match a longer or an escaped key. Reading that far is safe: a key is
// followed by at least `":x}`.
template <class Key> class KeyMatcher {
public:
    // The key, or nothing for a key the format does not know; fails only for a malformed key.
    [[nodiscard]] std::optional<Key> match(od::field& field, Where where) {
        constexpr const auto& table = keys::tableOf<Key>();
        const char* const raw = field.key().raw();
        for (std::size_t index = next_; index < table.size(); ++index) {
            const std::string_view expected = table[index];
            if (raw[0] == expected[0] && std::memcmp(raw, expected.data(), expected.size()) == 0 &&
                raw[expected.size()] == '"') {
                return take(index);
            }
        }
        // Out of order, escaped or unknown.
        std::string_view key;
        if (const error_code error = keyOf(field, key)) {
            failSyntax(where, error);
        }
        for (std::size_t index = 0; index < table.size(); ++index) {
            if (table[index] == key) {
                return take(index);
            }
        }
        return std::nullopt;
    }

private:
    Key take(std::size_t index) {
        next_ = index + 1;
        return static_cast<Key>(index);
    }

    std::size_t next_ = 0;
};

template <class Key> constexpr std::uint32_t bit(Key key) {
    return std::uint32_t{1} << static_cast<unsigned>(key);
}

// Fails for the first required key, in the order given, that was not seen.
template <class Key> void requireKeys(std::uint32_t seen, Where where, std::initializer_list<Key> required) {
    for (const Key key : required) {
        if ((seen & bit(key)) == 0) {
            failMissing(where, keys::name(key));
        }
    }
}

// True while the container of an On-Demand iterator is still open (the "end" operand is ignored).
template <class Iterator> bool hasMore(const Iterator& iterator) {
    return iterator != Iterator{};
}

// Consumes the value of a key the format does not know, checking that it is well-formed JSON all
// the way down (On-Demand would otherwise skip it by counting brackets only).
void consumeUnknown(od::value value, Where where) {
    std::vector<od::object_iterator> objects;
    std::vector<od::array_iterator> arrays;
    std::vector<bool> levelIsObject;
    // Reads a scalar whole, or enters a container for the loop below to walk.
    const auto take = [&](od::value& item) {
        od::json_type type{};
        error_code error = item.type().get(type);
        if (!error) {
            if (type == od::json_type::object || type == od::json_type::array) {
                requireNestingRoom(item, where);
            }
            switch (type) {
            case od::json_type::object: {
                od::object object;
                od::object_iterator begin;
                if (!(error = item.get_object().get(object)) && !(error = object.begin().get(begin))) {
                    objects.push_back(begin);
                    levelIsObject.push_back(true);
                }
                break;
            }
            case od::json_type::array: {
                od::array array;
                od::array_iterator begin;
                if (!(error = item.get_array().get(array)) && !(error = array.begin().get(begin))) {
                    arrays.push_back(begin);
                    levelIsObject.push_back(false);
                }
                break;
            }
            case od::json_type::string: {
                std::string_view text;
                error = item.get_string().get(text);
                break;
            }
            case od::json_type::number: {
                od::number number;
                error = item.get_number().get(number);
                break;
            }
            case od::json_type::boolean: {
                bool flag = false;
                error = item.get_bool().get(flag);
                break;
            }
            case od::json_type::null:
                error = isNull(item) ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
                break;
            }
        }
        if (error) {
            failSyntax(where, error);
        }
    };
    const auto advanceTop = [&] {
        if (levelIsObject.back()) {
            ++objects.back();
        } else {
            ++arrays.back();
        }
    };

    take(value);
    while (!levelIsObject.empty()) {
        const bool inObject = levelIsObject.back();
        if (inObject ? !hasMore(objects.back()) : !hasMore(arrays.back())) {
            if (inObject) {
                objects.pop_back();
            } else {
                arrays.pop_back();
            }
            levelIsObject.pop_back();
            if (!levelIsObject.empty()) {
                advanceTop();
            }
            continue;
        }
        od::value item;
        error_code error = simdjson::SUCCESS;
        if (inObject) {
            od::field field;
            std::string_view key;
            if (!(error = (*objects.back()).get(field)) && !(error = keyOf(field, key))) {
                item = field.value();
            }
        } else {
            error = (*arrays.back()).get(item);
        }
        if (error) {
            failSyntax(where, error);
        }
        const std::size_t depth = levelIsObject.size();
        take(item);
        if (levelIsObject.size() == depth) {
            advanceTop(); // a scalar is done; an entered container advances its parent when it closes
        }
    }
}

// Walks the fields of an object: known keys go to `onField(key, value)`, unknown ones are checked
// and dropped. Gives the set of keys seen.
template <class Key, class OnField>
std::uint32_t forEachField(od::object& object, Where where, OnField&& onField) {
    KeyMatcher<Key> matcher;
    std::uint32_t seen = 0;
    for (auto entry : object) {
        od::field field;
        if (const error_code error = std::move(entry).get(field)) {
            failSyntax(where, error);
        }
        if (const std::optional<Key> known = matcher.match(field, where)) {
            onField(*known, field.value());
            seen |= bit(*known);
        } else {
            consumeUnknown(field.value(), where);
        }
    }
    return seen;
}

ScanTimings decodeTimings(od::object object) {
    using keys::Timings;
    ScanTimings timings;
    const std::uint32_t seen =
        forEachField<Timings>(object, Where::timings, [&](Timings key, od::value& value) {
            const Field field{Where::timings, keys::name(key)};
            switch (key) {
            case Timings::serializeDurationMs:
                read(value, field, timings.serializeDurationMs);
                break;
            case Timings::walkDurationMs:
                read(value, field, timings.walkDurationMs);
                break;
            }
        });
    requireKeys(seen, Where::timings, {Timings::walkDurationMs, Timings::serializeDurationMs});
    return timings;
}

FileEntry decodeEntry(od::object object) {
    using keys::Entry;
    FileEntry entry;
    const std::uint32_t seen = forEachField<Entry>(object, Where::entry, [&](Entry key, od::value& value) {
        const Field field{Where::entry, keys::name(key)};
        switch (key) {
        case Entry::allocated:
            read(value, field, entry.allocated);
            break;
        case Entry::atimeMs:
            read(value, field, entry.atimeMs);
            break;
        case Entry::birthtimeMs:
            read(value, field, entry.birthtimeMs);
            break;
        case Entry::category:
            readRaw(value, field, entry.category, "a file category");
            break;
        case Entry::mode:
            read(value, field, entry.mode);
            break;
        case Entry::mtimeMs:
            read(value, field, entry.mtimeMs);
            break;
        case Entry::name:
            read(value, field, entry.name);
            break;
        case Entry::path:
            read(value, field, entry.path);
            break;
        case Entry::size:
            read(value, field, entry.size);
            break;
        case Entry::uid:
            read(value, field, entry.uid);
            break;
        }
    });
    requireKeys(seen, Where::entry,
                {Entry::name, Entry::path, Entry::size, Entry::allocated, Entry::category, Entry::mtimeMs,
                 Entry::birthtimeMs, Entry::atimeMs, Entry::mode, Entry::uid});
    return entry;
}

ScanProgress decodeProgress(od::object object) {
    using keys::Progress;
    ScanProgress progress;
    const std::uint32_t seen =
        forEachField<Progress>(object, Where::progress, [&](Progress key, od::value& value) {
            const Field field{Where::progress, keys::name(key)};
            switch (key) {
            case Progress::bytes:
                read(value, field, progress.bytes);
                break;
            case Progress::currentPath:
                read(value, field, progress.currentPath);
                break;
            case Progress::dirs:
                read(value, field, progress.dirs);
                break;
            case Progress::done:
                read(value, field, progress.done);
                break;
            case Progress::files:
                read(value, field, progress.files);
                break;
            case Progress::paused:
                read(value, field, progress.paused);
                break;
            case Progress::scanId:
                read(value, field, progress.scanId);
                break;
            case Progress::waiting:
                readOptional(value, field, progress.waiting);
                break;
            }
        });
    requireKeys(seen, Where::progress,
                {Progress::scanId, Progress::files, Progress::dirs, Progress::bytes, Progress::currentPath,
                 Progress::paused, Progress::done});
    return progress;
}

// One node being decoded: its fields so far and, while inside its "children", the list being built.
struct NodeFrame {
    TreeNode* node = nullptr;
    od::object_iterator field;
    od::array_iterator child;
    // Scratch for the list being built, kept with its capacity for the next folder at this depth.
    std::vector<TreeNode> children;
    std::optional<std::uint64_t> birthtimeMs;
    std::optional<std::uint64_t> atimeMs;
    KeyMatcher<keys::Node> matcher;
    std::uint32_t seen = 0;
    bool inChildren = false;
};

// Decodes a whole tree into `root` without recursion. Each list of children is built in its depth's
// scratch vector and then moved into one of exactly its size: "childCount" counts every entry of the
// folder, most of them gathered into one node, so reserving by it would waste most of the tree's memory.
class TreeDecoder {
public:
    void decode(od::value value, TreeNode& root) {
        open(value, root, Field{Where::result, keys::name(keys::Result::root)});
        while (depth_ > 0) {
            NodeFrame& frame = frames_[depth_ - 1];
            if (frame.inChildren) {
                if (hasMore(frame.child)) {
                    od::value item;
                    if (const error_code error = (*frame.child).get(item)) {
                        failSyntax(Where::node, error);
                    }
                    TreeNode& child = frame.children.emplace_back();
                    open(item, child, Field{Where::node, keys::name(keys::Node::children)});
                    continue;
                }
                frame.inChildren = false;
                frame.node->children =
                    TreeNodeList{std::vector<TreeNode>(std::make_move_iterator(frame.children.begin()),
                                                       std::make_move_iterator(frame.children.end()))};
                frame.children.clear();
                ++frame.field;
                continue;
            }
            if (!hasMore(frame.field)) {
                finish(frame);
                --depth_;
                if (depth_ > 0) {
                    ++frames_[depth_ - 1].child;
                }
                continue;
            }
            od::field entry;
            if (const error_code error = (*frame.field).get(entry)) {
                failSyntax(Where::node, error);
            }
            const std::optional<keys::Node> known = frame.matcher.match(entry, Where::node);
            if (!known) {
                consumeUnknown(entry.value(), Where::node);
            } else {
                frame.seen |= bit(*known);
                if (*known == keys::Node::children && enterChildren(frame, entry.value())) {
                    continue; // the field advances once the list is complete
                }
                readField(frame, *known, entry.value());
            }
            ++frame.field;
        }
    }

private:
    void open(od::value& value, TreeNode& node, const Field& field) {
        requireNestingRoom(value, Where::node);
        od::object object = openObject(value, field);
        NodeFrame& frame = pushFrame();
        frame.node = &node;
        if (const error_code error = object.begin().get(frame.field)) {
            failSyntax(Where::node, error);
        }
    }

    // Starts the list of children; false when "children" is null (absent).
    bool enterChildren(NodeFrame& frame, od::value& value) {
        if (isNull(value)) {
            frame.node->children.reset();
            return false;
        }
        requireNestingRoom(value, Where::node);
        od::array array = openArray(value, Field{Where::node, keys::name(keys::Node::children)});
        if (const error_code error = array.begin().get(frame.child)) {
            failSyntax(Where::node, error);
        }
        frame.inChildren = true;
        return true;
    }

    static void readField(NodeFrame& frame, keys::Node key, od::value& value) {
        using keys::Node;
        TreeNode& node = *frame.node;
        const Field field{Where::node, keys::name(key)};
        switch (key) {
        case Node::allocated:
            read(value, field, node.allocated);
            break;
        case Node::atimeMs:
            readOptional(value, field, frame.atimeMs);
            break;
        case Node::birthtimeMs:
            readOptional(value, field, frame.birthtimeMs);
            break;
        case Node::category:
            readRaw(value, field, node.category, "a file category");
            break;
        case Node::childCount:
            readOptional(value, field, node.childCount);
            break;
        case Node::children: // null, handled by enterChildren
            break;
        case Node::isAggregate:
            readOptional(value, field, node.isAggregate);
            break;
        case Node::isComplete:
            readOr(value, field, node.isComplete, true);
            break;
        case Node::isResumable:
            readOr(value, field, node.isResumable, false);
            break;
        case Node::itemCount:
            readOptional(value, field, node.itemCount);
            break;
        case Node::mode:
            readOr(value, field, node.mode, std::uint32_t{0});
            break;
        case Node::mtimeMs:
            read(value, field, node.mtimeMs);
            break;
        case Node::name:
            read(value, field, node.name);
            break;
        case Node::path:
            read(value, field, node.path);
            break;
        case Node::size:
            read(value, field, node.size);
            break;
        case Node::type:
            readRaw(value, field, node.kind, "\"dir\" or \"file\"");
            break;
        case Node::uid:
            readOr(value, field, node.uid, unknownUid);
            break;
        }
    }

    static void finish(NodeFrame& frame) {
        using keys::Node;
        requireKeys(
            frame.seen, Where::node,
            {Node::name, Node::path, Node::type, Node::size, Node::allocated, Node::category, Node::mtimeMs});
        TreeNode& node = *frame.node;
        // Each falls back to the modification time on its own, never to the other.
        node.birthtimeMs = frame.birthtimeMs.value_or(node.mtimeMs);
        node.atimeMs = frame.atimeMs.value_or(node.mtimeMs);
    }

    // A fresh frame one level down; a frame used before at that depth keeps its scratch list's capacity.
    // The nodes being decoded live in their parents' scratch lists, which only the parent appends to,
    // so their addresses hold while their subtrees are decoded.
    NodeFrame& pushFrame() {
        if (depth_ == frames_.size()) {
            ++depth_;
            return frames_.emplace_back();
        }
        NodeFrame& frame = frames_[depth_++];
        std::vector<TreeNode> scratch = std::move(frame.children);
        frame = NodeFrame{};
        frame.children = std::move(scratch);
        return frame;
    }

    std::vector<NodeFrame> frames_; // [0, depth_) are open, the rest are kept for their scratch lists
    std::size_t depth_ = 0;
};

ScanResult decodeResult(od::object object) {
    using keys::Result;
    ScanResult result;
    const std::uint32_t seen = forEachField<Result>(object, Where::result, [&](Result key, od::value& value) {
        const Field field{Where::result, keys::name(key)};
        switch (key) {
        case Result::cancelled:
            read(value, field, result.cancelled);
            break;
        case Result::durationMs:
            read(value, field, result.durationMs);
            break;
        case Result::errors:
            read(value, field, result.errors);
            break;
        case Result::largestFiles: {
            result.largestFiles.clear();
            for (auto element : openArray(value, field)) {
                od::value item;
                if (const error_code error = std::move(element).get(item)) {
                    failSyntax(Where::result, error);
                }
                result.largestFiles.push_back(decodeEntry(openObject(item, field)));
            }
            break;
        }
        case Result::root:
            result.root = TreeNode{};
            TreeDecoder{}.decode(value, result.root);
            break;
        case Result::scanId:
            read(value, field, result.scanId);
            break;
        case Result::scannedAt:
            read(value, field, result.scannedAt);
            break;
        case Result::skippedCloudPaths: {
            if (isNull(value)) {
                result.skippedCloudPaths.reset();
                break;
            }
            std::vector<std::string> paths;
            for (auto element : openArray(value, field)) {
                od::value item;
                if (const error_code error = std::move(element).get(item)) {
                    failSyntax(Where::result, error);
                }
                read(item, field, paths.emplace_back());
            }
            result.skippedCloudPaths = std::move(paths);
            break;
        }
        case Result::targetPath:
            read(value, field, result.targetPath);
            break;
        case Result::timings:
            if (isNull(value)) {
                result.timings.reset();
            } else {
                result.timings = decodeTimings(openObject(value, field));
            }
            break;
        case Result::totalAllocated:
            read(value, field, result.totalAllocated);
            break;
        case Result::totalDirs:
            read(value, field, result.totalDirs);
            break;
        case Result::totalFiles:
            read(value, field, result.totalFiles);
            break;
        case Result::totalSize:
            read(value, field, result.totalSize);
            break;
        }
    });
    requireKeys(seen, Where::result,
                {Result::scanId, Result::targetPath, Result::root, Result::totalSize, Result::totalAllocated,
                 Result::totalFiles, Result::totalDirs, Result::largestFiles, Result::errors,
                 Result::cancelled, Result::durationMs, Result::scannedAt});
    return result;
}

ScannerRecord decodeRecord(od::object object) {
    using keys::Record;
    ScannerRecord record;
    const std::uint32_t seen = forEachField<Record>(object, Where::record, [&](Record key, od::value& value) {
        const Field field{Where::record, keys::name(key)};
        switch (key) {
        case Record::progress:
            if (isNull(value)) {
                record.progress.reset();
            } else {
                record.progress = decodeProgress(openObject(value, field));
            }
            break;
        case Record::result:
            if (isNull(value)) {
                record.result.reset();
            } else {
                record.result = decodeResult(openObject(value, field));
            }
            break;
        case Record::type:
            readRaw(value, field, record.type, "\"progress\", \"snapshot\" or \"result\"");
            break;
        }
    });
    requireKeys(seen, Where::record, {Record::type});
    return record;
}

od::parser& threadParser() {
    thread_local od::parser parser;
    return parser;
}

// Parses `json` (followed by `decodePadding` readable bytes) as one object and hands it to `decode`.
template <class Decode> auto decodeDocument(std::string_view json, Where where, Decode&& decode) {
    od::parser& parser = threadParser();
    if (parser.max_depth() != maxNesting) {
        if (const error_code error = parser.allocate(json.size(), maxNesting)) {
            failSyntax(where, error);
        }
    }
    const ScopeGuard releaseLargeBuffers{[&parser] {
        if (parser.capacity() > retainedParserCapacity) {
            parser = od::parser{};
        }
    }};
    od::document document;
    if (const error_code error =
            parser.iterate(json.data(), json.size(), json.size() + decodePadding).get(document)) {
        failSyntax(where, error);
    }
    od::object object;
    if (const error_code error = document.get_object().get(object)) {
        if (error == simdjson::INCORRECT_TYPE) {
            throw Error("The JSON text of " + std::string{describe(where)} + " is not an object.");
        }
        failSyntax(where, error);
    }
    auto decoded = decode(object);
    const char* location = nullptr;
    if (document.current_location().get(location) != simdjson::OUT_OF_BOUNDS) {
        throw Error("The JSON text of " + std::string{describe(where)} + " goes on after its object.");
    }
    return decoded;
}

template <class Decode> auto decodeCopy(std::string_view json, Where where, Decode&& decode) {
    const simdjson::padded_string padded{json};
    return decodeDocument(std::string_view{padded.data(), padded.size()}, where,
                          std::forward<Decode>(decode));
}

} // namespace

ScannerRecord decodeScannerRecordPadded(std::string_view json) {
    return decodeDocument(json, Where::record, decodeRecord);
}

ScanResult decodeScanResultPadded(std::string_view json) {
    return decodeDocument(json, Where::result, decodeResult);
}

ScannerRecord decodeScannerRecord(std::string_view json) {
    return decodeCopy(json, Where::record, decodeRecord);
}

ScanResult decodeScanResult(std::string_view json) {
    return decodeCopy(json, Where::result, decodeResult);
}

} // namespace sorvane::json
