/*
 * Saves shapes to byte streams, loads them back, and checks the stored layout byte by byte. A
 * record is a tolerance, a length and 13 handles: 11 declared parameters, then the points at index
 * 11 and the normals at 12. The tests build such records by hand, alter or cut them, and expect
 * loading to refuse what createShape could not have produced. Small hosts and streams defined
 * between the tests give unusual names, log each call or refuse bytes.
 */
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

#include "ShaperTestSupport.h"
#include "StoredShape.h"
#include "platform/hairsystem/ByteBufferStream.h"
#include "platform/hairsystem/ParameterTable.h"
#include "platform/hairsystem/PrototypeShape.h"

namespace {

using hairsystem::ByteBufferStream;
using hairsystem::ShapePtr;

class ShapePersistenceTest : public ShaperTest {
  protected:
    // A shape made by createShape from a prototype with face-vertex normals, so that
    // every handle has a name and the normal handle a detail other than its default.
    ShapePtr createdShape(int32_t tolerance) {
        // The prototype is filled afresh on each call because createShape scales its points in
        // place; height 2 makes that scaling visible.
        prototype.points = {{0, 2, 0}};
        prototype.normals = {{0, 1, 0}};
        prototype.faceVertexPoints = {0};
        prototype.normalDetail = AttributeHandle::kPerFaceVertex;
        float bound[6];
        ShapePtr shape(library->deformer().createShape(&parameters, &prototype, bound));
        // The tolerance can be set only now, since createShape is what declares it to the table.
        // The value still reaches the shape: after createdShape(7) the saved record begins with 7.
        parameters.setInt("tolerance", tolerance);
        return shape;
    }

    // A stream made without bytes is for writing, and one made from bytes, as in load, is for
    // reading.
    std::vector<uint8_t> save(zo::IShape* shape) {
        ByteBufferStream stream;
        EXPECT_TRUE(library->deformer().saveShape(shape, &stream));
        return stream.bytes();
    }

    // A refused record comes back as an empty pointer, so callers can test the result directly.
    ShapePtr load(std::vector<uint8_t> bytes, void* ignored = nullptr) {
        ByteBufferStream stream(std::move(bytes));
        return ShapePtr(library->deformer().loadShape(&stream, ignored));
    }

    hairsystem::ParameterTable parameters;
    hairsystem::PrototypeMesh prototype;
};

// A host that names nothing but the points: the shortest record a shape can have.
struct UnnamingHost : ParameterRegistry, PrototypeGeometry {
    std::vector<Vec3f> points = {{0, 2, 0}};
    // Dropping the declaration leaves the shape at its own tolerance, which is why the record
    // expected of this host begins with 10.
    void declareInt(int32_t*, const char*, int32_t, int32_t, int32_t, int32_t) override {}
    AttributeHandle declareAttribute(const char*, int32_t, int32_t, const char*) override { return {}; }
    int32_t pointCount() override { return 1; }
    int32_t faceVertexCount() override { return 0; }
    int32_t faceVertexPoint(int32_t) override { return 0; }
    AttributeHandle findAttribute(const char* name, int32_t) override {
        if (std::strcmp(name, "P") != 0) return {};
        return {0, AttributeHandle::kPerPoint, 0, "P"};
    }
    float* attributeData(const AttributeHandle& handle) override { return handle.name == "P" ? &points[0].x : nullptr; }
};

// The 216 bytes are 4 for the tolerance, 4 for the length and 13 handles of 16 bytes each: index,
// name length, extra and detail. The one letter of "P" makes 217.
TEST_F(ShapePersistenceTest, ShapeWithoutNamesTakes216BytesAndOneByteANameLetter) {
    UnnamingHost host;
    float bound[6];
    // The one host object serves both as the registry and as the geometry.
    ShapePtr shape(library->deformer().createShape(&host, &host, bound));
    ASSERT_TRUE(shape);
    const std::vector<uint8_t> stored = save(shape.get());
    StreamBuilder expected;
    expected.put(int32_t{10}).put(1.0f).emptyHandles(11).handle(0, "P", 0, 2).handle(-1, "", 0, 1);
    EXPECT_EQ(stored, expected.bytes);
    EXPECT_EQ(stored.size(), 216u + 1);
    ShapePtr loaded = load(stored);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(save(loaded.get()), stored);
}

TEST_F(ShapePersistenceTest, CreatedShapeIsWrittenInTheFixedLayout) {
    ShapePtr shape = createdShape(7);
    ASSERT_TRUE(shape);
    // Built from what the host handed out: declared parameters, then "P" and "N".
    std::vector<AttributeHandle> handles;
    for (const auto& declared : parameters.attributes()) handles.push_back(declared.handle);
    handles.push_back(prototype.findAttribute("P", 4));
    handles.push_back(prototype.findAttribute("N", 4));
    StreamBuilder expected;
    expected.put(int32_t{7}).put(1.0f);
    std::string names;
    for (const AttributeHandle& h : handles) {
        expected.handle(h.index, h.name, h.extra, h.detail);
        names += h.name + " ";
    }
    // The order of the names is part of the stored layout: a handle is known by its place in the
    // record, so moving a declaration would change what older records mean.
    EXPECT_EQ(names, "transforms parameters polar twist inclination baseCurl tipCurl baseWidth tipWidth U V P N ");
    const std::vector<uint8_t> stored = save(shape.get());
    EXPECT_EQ(stored, expected.bytes);
    // Each name was given a space above, so 13 is taken off: 90 - 13 = 77 letters and 293 bytes in
    // all.
    EXPECT_EQ(stored.size(), 216u + names.size() - 13);
}

TEST_F(ShapePersistenceTest, LoadingRestoresEveryField) {
    ShapePtr original = createdShape(13);
    ASSERT_TRUE(original);
    // The second argument of loadShape means nothing; any value gives the same shape.
    int unrelated = 0;
    ShapePtr loaded = load(save(original.get()), &unrelated);
    ASSERT_TRUE(loaded);
    const StoredShape a = storedShapeOf(library->deformer(), original.get());
    const StoredShape b = storedShapeOf(library->deformer(), loaded.get());
    EXPECT_EQ(b.tolerance, 13);
    EXPECT_EQ(b.length, 1.0f);
    ASSERT_EQ(b.handles.size(), a.handles.size());
    for (size_t i = 0; i < a.handles.size(); ++i) EXPECT_TRUE(sameHandle(b.handles[i], a.handles[i])) << i;
    // The value 4 differs from the default detail of 1, so a loader that skipped the field would
    // be noticed.
    EXPECT_EQ(b.handles[12].detail, AttributeHandle::kPerFaceVertex);

    // A loaded shape bends strands exactly as the one it was saved from.
    hairsystem::StrandValues values = neutralValues();
    values.setFloat("baseCurl", 0.9f);
    hairsystem::PrototypeMesh first;
    first.points = {{0.1f, 0.3f, 0}, {0, 0.9f, 0.2f}};
    // deform writes into its strand, so each shape gets a copy of its own.
    hairsystem::PrototypeMesh second = first;
    library->deformer().deform(original.get(), &values, &first);
    library->deformer().deform(loaded.get(), &values, &second);
    EXPECT_TRUE(sameBits(first.points, second.points));
}

TEST_F(ShapePersistenceTest, NameLengthOfZeroReadsAnEmptyName) {
    StreamBuilder stored;
    // After the tolerance and the length comes the first handle: index 3, name length 0, extra 8,
    // detail 2. With no letters between them, taking even one byte for the name would shift every
    // later field.
    stored.put(int32_t{4}).put(1.0f).put(int32_t{3}).put(int32_t{0}).put(int32_t{8}).put(int32_t{2});
    stored.emptyHandles(10).handle(0, "P", 4, 2).handle(-1, "", 0, 1);
    // The stream is kept here instead of using load, because its position is checked afterwards.
    ByteBufferStream stream(stored.bytes);
    ShapePtr shape(library->deformer().loadShape(&stream, nullptr));
    ASSERT_TRUE(shape);
    EXPECT_EQ(stream.position(), stored.bytes.size());  // no character bytes consumed
    const StoredShape loaded = storedShapeOf(library->deformer(), shape.get());
    EXPECT_EQ(loaded.handles[0].index, 3);
    EXPECT_EQ(loaded.handles[0].name, "");
    EXPECT_EQ(loaded.handles[0].extra, 8);
    EXPECT_EQ(loaded.handles[0].detail, 2);
    EXPECT_EQ(loaded.tolerance, 4);
}

// Records createShape never writes, each one field away from one it does: loading
// refuses them all, where reading them would bend strands differently without a word.
TEST_F(ShapePersistenceTest, RecordsCreateShapeNeverWritesAreRefused) {
    const std::vector<uint8_t> whole = save(createdShape(10).get());
    // The unchanged record has to load, or the refusals below would prove nothing about the
    // changes.
    ASSERT_TRUE(load(whole));
    const StoredShape created = parseStoredShape(whole);
    // Each case starts from a fresh copy of the created record, so changes do not add up from one
    // case to the next.
    const auto changed = [&](const std::function<void(StoredShape&)>& change) {
        StoredShape stored = created;
        change(stored);
        return storedBytes(stored);
    };
    AttributeHandle& (*points)(StoredShape&) = [](StoredShape& s) -> AttributeHandle& { return s.handles[11]; };
    AttributeHandle& (*normals)(StoredShape&) = [](StoredShape& s) -> AttributeHandle& { return s.handles[12]; };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A StoredShape holds names as strings and cannot express a negative length, so this case is
    // patched into the bytes. The length stands at byte 12, after 8 bytes of tolerance and length
    // and the 4 of the first index.
    std::vector<uint8_t> negativeName = whole;
    const int32_t minusOne = -1;
    std::memcpy(&negativeName[8 + 4], &minusOne, 4);  // the first handle's name length
    // Names of 65,536 letters are within the limit, so those cases must fail for what the name
    // says and not for its size. The names ending in a NUL would pass for "P" and "N" if compared
    // as C strings, which stop there.
    const Case cases[] = {
        {"points one per face-vertex", changed([&](StoredShape& s) { points(s).detail = 4; })},
        {"points of the default detail", changed([&](StoredShape& s) { points(s).detail = 1; })},
        {"points named \"N\"", changed([&](StoredShape& s) { points(s).name = "N"; })},
        {"points without a name", changed([&](StoredShape& s) { points(s).name = ""; })},
        {"normals named \"P\"", changed([&](StoredShape& s) { normals(s).name = "P"; })},
        {"points and normals of one name", changed([&](StoredShape& s) { normals(s).name = points(s).name; })},
        {"normals of detail 3", changed([&](StoredShape& s) { normals(s).detail = 3; })},
        {"points named by 65,536 x's", changed([&](StoredShape& s) { points(s).name = std::string(65536, 'x'); })},
        {"points named \"P\" and a NUL", changed([&](StoredShape& s) { points(s).name = std::string("P\0", 2); })},
        {"points named \"p\"", changed([&](StoredShape& s) { points(s).name = "p"; })},
        {"normals named by 65,536 x's", changed([&](StoredShape& s) { normals(s).name = std::string(65536, 'x'); })},
        {"normals named \"N\" and a NUL", changed([&](StoredShape& s) { normals(s).name = std::string("N\0", 2); })},
        {"absent normals named \"x\"", changed([&](StoredShape& s) { normals(s).name = "x", normals(s).detail = 1; })},
        {"unnamed normals one per face-vertex", changed([&](StoredShape& s) { normals(s).name = ""; })},
        {"a length of one half", changed([](StoredShape& s) { s.length = 0.5f; })},
        {"a length of two", changed([](StoredShape& s) { s.length = 2.0f; })},
        {"a negative name length", negativeName},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(load(c.bytes)) << c.what;
        std::string error;
        EXPECT_FALSE(hairsystem::PrototypeShape::load(*library, c.bytes, error)) << c.what;
        // rfind from position 0 asks whether the message starts with this text. The byte number
        // after it differs from case to case and is left unchecked.
        EXPECT_EQ(error.rfind("the stored shape holds a record the shaper never writes (at byte ", 0), 0u)
            << c.what << ": " << error;
    }
    // Normals that are absent, or kept one per point, are as createShape keeps them.
    for (int32_t detail : {1, 2}) EXPECT_TRUE(load(changed([&](StoredShape& s) { normals(s).detail = detail; })));
}

// The host knows where its stream ends: a shape followed by anything is refused there.
TEST_F(ShapePersistenceTest, BytesAfterTheShapeAreRefusedByTheHost) {
    const std::vector<uint8_t> whole = save(createdShape(10).get());
    std::string error;
    EXPECT_TRUE(hairsystem::PrototypeShape::load(*library, whole, error)) << error;
    for (size_t extra : {1u, 4u, 300u}) {
        std::vector<uint8_t> longer = whole;
        longer.insert(longer.end(), extra, 0);
        EXPECT_FALSE(hairsystem::PrototypeShape::load(*library, longer, error)) << extra;
        EXPECT_EQ(error, "the stored shape is followed by " + std::to_string(extra) + " bytes that are no part of it");
    }
    // Three bytes less leaves one byte of the last field. That field begins at byte 289 of 293,
    // but the message gives the end of the cut stream, 290 of 290.
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
    EXPECT_FALSE(hairsystem::PrototypeShape::load(*library, cut, error));
    EXPECT_EQ(error, "the stored shape is cut off (at byte " + std::to_string(cut.size()) + " of " +
                         std::to_string(cut.size()) + ")");
}

// Records how the plug-in talks to a stream.
struct RecordingStream : ShapeStream {
    // The log holds "r" for a direction query and the byte count for a transfer, each followed by
    // a space, so a whole exchange can be compared as one string.
    explicit RecordingStream(bool reading, std::vector<uint8_t> bytes = {})
        : inner(std::move(bytes)), reading(reading) {}
    bool isReading() override {
        calls += "r ";
        return reading;
    }
    bool transfer(void* bytes, int32_t count) override {
        calls += std::to_string(count) + " ";
        // Reading passes on the inner stream's answer, so running out of bytes is still reported.
        // Writing goes to a separate buffer and always reports success.
        return reading ? inner.transfer(bytes, count) : (writer.transfer(bytes, count), true);
    }
    ByteBufferStream inner;
    ByteBufferStream writer;
    bool reading;
    std::string calls;
};

TEST_F(ShapePersistenceTest, OneTransferPerCharacterAndOneDirectionQueryPerName) {
    ShapePtr shape = createdShape(10);
    const std::string polar = "4 4 r 1 1 1 1 1 4 4 ";  // index, length, query, "polar", extra, detail
    // Saving and loading must produce the same log, since both pass over the fields in the same
    // order.
    for (bool reading : {false, true}) {
        // The bytes come from a save through an ordinary stream, so that save leaves nothing in
        // this log.
        RecordingStream stream(reading, save(shape.get()));
        if (reading) {
            ShapePtr loaded(library->deformer().loadShape(&stream, nullptr));
            ASSERT_TRUE(loaded);
        } else {
            ASSERT_TRUE(library->deformer().saveShape(shape.get(), &stream));
        }
        // The first two transfers are the tolerance and the length, the next two the index and the
        // name length of "transforms". One query, ten single letters, the extra and the detail
        // follow.
        EXPECT_EQ(stream.calls.rfind("4 4 4 4 r 1 1 1 1 1 1 1 1 1 1 4 4 ", 0), 0u) << stream.calls;
        EXPECT_NE(stream.calls.find(polar), std::string::npos);
    }
}

// A damaged or cut-off scene yields no shape, promptly and without a large allocation,
// instead of a shape of whatever the bytes happened to say.
TEST_F(ShapePersistenceTest, DamagedStreamsLoadNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // These records end right after the name length. Believing 2^31 - 1 would mean reserving 2 GiB
    // or asking for that many letters one by one.
    const auto withName = [](int32_t nameLength) {
        return StreamBuilder().put(int32_t{10}).put(1.0f).put(int32_t{0}).put(nameLength).bytes;
    };
    const auto withLength = [](float length) {
        return StreamBuilder().put(int32_t{10}).put(length).emptyHandles(13).bytes;
    };
    const Case cases[] = {
        {"name length of 2^31 - 1", withName(INT_MAX)},
        {"name length just over the limit", withName(65537)},
        {"empty stream", {}},
        {"zero length", withLength(0.0f)},
        {"negative length", withLength(-1.0f)},
        {"length not a number", withLength(std::nanf(""))},
        {"infinite length", withLength(INFINITY)},
    };
    for (const Case& c : cases) {
        // The time limit catches a loader that goes on asking an exhausted stream for letters. A
        // steady clock is not disturbed when the system time is changed.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(load(c.bytes)) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
    }

    const std::vector<uint8_t> whole = save(createdShape(10).get());
    // Each shorter beginning is tried, from 0 bytes to 292, so the cut falls inside every field
    // and also exactly between fields.
    for (size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(load(std::vector<uint8_t>(whole.begin(), whole.begin() + cut))) << cut;
    EXPECT_TRUE(load(whole));
}

// A host whose point attribute carries the given name.
struct NamedPoints : PrototypeGeometry {
    explicit NamedPoints(std::string name) : name(std::move(name)) {}
    std::string name;
    std::vector<Vec3f> points = {{0, 2, 0}};

    int32_t pointCount() override { return 1; }
    int32_t faceVertexCount() override { return 0; }
    int32_t faceVertexPoint(int32_t) override { return 0; }
    AttributeHandle findAttribute(const char* wanted, int32_t kind) override {
        if (std::strcmp(wanted, "P") != 0) return {};
        return {0, AttributeHandle::kPerPoint, kind, name};
    }
    // Data is given out only for the handle this host itself returned, with the full name, so a
    // shortened name would find no points.
    float* attributeData(const AttributeHandle& handle) override {
        return handle.name == name && handle.detail == AttributeHandle::kPerPoint ? &points[0].x : nullptr;
    }
};

// A host that gives one declared parameter a name of the given length.
struct NamingRegistry : ParameterRegistry {
    // Only "V", the last declared parameter, takes the long name; the others keep the names they
    // are declared with.
    explicit NamingRegistry(size_t nameLength) : longName(nameLength, 'v') {}
    std::string longName;

    void declareInt(int32_t*, const char*, int32_t, int32_t, int32_t, int32_t) override {}
    AttributeHandle declareAttribute(const char* name, int32_t kind, int32_t, const char*) override {
        return {0, 1, kind, std::strcmp(name, "V") == 0 ? longName : name};
    }
};

// What loading accepts (names of up to 65,536 characters), creating keeps and saving
// writes whole: one limit on a name. A point handle named other than "P", of any
// length, is refused when the shape is created as when it is loaded.
TEST_F(ShapePersistenceTest, EveryShapeThatIsCreatedCanBeSavedAndLoadedBack) {
    const size_t longest = 65536;
    for (size_t length : {longest, longest + 1}) {
        for (bool longPoints : {true, false}) {
            // Of the four combinations only "V" with 65,536 letters is accepted. One letter more
            // is over the limit, and a long point name is refused at either length because it is
            // not "P".
            const bool fits = length == longest && !longPoints;
            NamedPoints prototype(longPoints ? std::string(length, 'p') : "P");
            NamingRegistry registry(longPoints ? 1 : length);
            float bound[6];
            ShapePtr shape(library->deformer().createShape(&registry, &prototype, bound));
            EXPECT_EQ(bool(shape), fits) << length << (longPoints ? " P" : " V");
            if (!shape) {
                if (longPoints) {
                    EXPECT_EQ(prototype.points[0].y, 2.0f);  // refused before scaling
                }
                continue;
            }
            ShapePtr loaded = load(save(shape.get()));
            ASSERT_TRUE(loaded);
            const StoredShape stored = storedShapeOf(library->deformer(), loaded.get());
            EXPECT_EQ(stored.handles[longPoints ? 11 : 10].name.size(), length);
        }
    }
}

// Accepts the given number of transfers and refuses from then on. The refused ones are counted
// too, which shows whether the caller stopped at once; accepted has no default and must be set
// before use.
struct RefusingStream : ShapeStream {
    bool isReading() override { return false; }
    bool transfer(void*, int32_t) override {
        ++transfers;
        return accepted-- > 0;
    }
    int accepted;
    int transfers = 0;
};

TEST_F(ShapePersistenceTest, SavingReportsAStreamThatRefusesBytes) {
    ShapePtr shape = createdShape(10);
    // 0 refuses the tolerance and 1 the length. 30 covers those two and the handles "transforms"
    // and "parameters" with 14 transfers each, so the refusal meets the index of "polar" in the
    // middle of the record.
    for (int accepted : {0, 1, 30}) {
        RefusingStream stream;
        stream.accepted = accepted;
        EXPECT_FALSE(library->deformer().saveShape(shape.get(), &stream)) << accepted;
        EXPECT_EQ(stream.transfers, accepted + 1);  // nothing more after the refusal
    }
}

}  // namespace
