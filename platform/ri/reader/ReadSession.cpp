#include "ReadSession.h"

#include "RibHandles.h"
#include "RibTokenizer.h"

namespace ri::reader {

namespace {

struct Session {
    ReadOptions options;
    Diagnostics* diagnostics;
    int depth;
    Session* outer;
    RibHandles* handles;  // the outermost read's
};

thread_local Session* current = nullptr;

}  // namespace

ReadOptions currentReadOptions() { return current ? current->options : ReadOptions{}; }

RibHandles& currentHandles() {
    static thread_local RibHandles outsideAnyRead;
    return current ? *current->handles : outsideAnyRead;
}

void reportReadProblem(const std::string& message) {
    if (current)
        current->diagnostics->problem(message);
    else
        Diagnostics("").problem(message);
}

// Makes the session current for its lifetime, also when replaying throws.
class SessionScope {
  public:
    explicit SessionScope(Session& session) : session_(session) { current = &session_; }
    ~SessionScope() {
        current = session_.outer;
        // The outer read counts what went wrong inside its archives and procedurals.
        if (current) current->diagnostics->add(session_.diagnostics->count());
    }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

  private:
    Session& session_;
};

int readNested(ByteSource& source, const ReadRequest& request, const ReadOptions* options) {
    const int depth = current ? current->depth + 1 : 1;
    if (depth > kMaxReadDepth) {
        reportReadProblem(request.name + ": files nested more than " + std::to_string(kMaxReadDepth) +
                          " deep; not read (does it read itself?)");
        return 1;
    }
    Diagnostics diagnostics(request.name);
    RibHandles handles;
    Session session{options ? *options : currentReadOptions(), &diagnostics, depth, current,
                    current ? current->handles : &handles};
    {
        SessionScope scope(session);
        std::unique_ptr<ByteSource> decoded;
        ByteSource* input = &source;
        if (request.detectGzip) {
            decoded = decompressIfGzip(std::make_unique<BorrowedSource>(source));
            input = decoded.get();
        }
        RibTokenizer tokenizer(*input, request.endByte);
        RibParser parser(tokenizer, diagnostics, request.onComment);
        parser.run();
        if (request.endByteSeen) *request.endByteSeen = tokenizer.sawEndByte();
    }
    return diagnostics.count();
}

int readNestedFile(const char* path, const char* request, CommentCallback onComment, const ReadOptions* options) {
    if (!path) {
        reportReadProblem(std::string(request) + ": no file named");
        return 1;
    }
    std::string why;
    std::unique_ptr<ByteSource> source = openFileSource(path, &why);
    if (!source) {
        reportReadProblem(std::string(request) + ": cannot open \"" + path + "\": " + why);
        return 1;
    }
    ReadRequest read;
    read.name = std::string(path) == "-" ? "<standard input>" : path;
    read.onComment = onComment;
    return readNested(*source, read, options);
}

}  // namespace ri::reader
