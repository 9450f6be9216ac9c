/*
 * Reads XML in the style of SAX 1 on top of expat. ExpatParser::parse loads the whole file with
 * readRegularFile and feeds expat one line at a time. Expat calls the Callbacks, which forward
 * element starts, element ends and text to the document handler. An exception thrown by a handler
 * is held in pending_ and rethrown once XML_Parse returns, so it never crosses expat's C frames.
 * SAXParser owns an ExpatParser and forwards every call to it, and parseXmlFile joins the parser,
 * the global error handler and a reader's handler for a single file.
 */
#include "core/Sax.h"

#include <expat.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "core/Exceptions.h"
#include "platform/RegularFile.h"
#include "platform/StopSignals.h"

namespace SAX {

namespace {

// A function-local static lives for the whole program, so the reference that out-of-range
// attribute lookups return never dangles.
const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

// The do-nothing handler every parser starts with.
HandlerBase* defaultHandler() {
    // Every setter falls back to this shared object when given null, so the handler pointers are
    // never null and the callbacks can call them without checks.
    static HandlerBase handler;
    return &handler;
}

}  // namespace

// ---------------------------------------------------------------- exceptions

SAXException::SAXException(const std::string& message) : message_(message) {}

// A null nested gives an exception with an empty message and no nested exception, so what()
// returns an empty string.
SAXException::SAXException(const SAXException* nested)
    : nested_(nested ? std::make_shared<SAXException>(*nested) : nullptr) {}

SAXException::SAXException(const std::string& message, const SAXException& nested)
    : message_(message), nested_(std::make_shared<SAXException>(nested)) {}

// A copy shares the nested exception through the shared_ptr and does not copy whatBuffer_, which
// what() fills again on demand.
SAXException::SAXException(const SAXException& other)
    : std::exception(other), message_(other.message_), nested_(other.nested_) {}

SAXException& SAXException::operator=(const SAXException& other) {
    message_ = other.message_;
    nested_ = other.nested_;
    return *this;
}

// With an empty message the nested exception's text is used. For example, SAXException(&inner),
// where inner holds "bad", reports "bad". The returned pointer stays valid until the next what()
// call on this object.
const char* SAXException::what() const noexcept {
    if (message_.empty() && nested_) return nested_->what();
    whatBuffer_ = message_;
    return whatBuffer_.c_str();
}

// The locator's values are copied now, so the exception can outlive the locator.
SAXParseException::SAXParseException(const std::string& message, const Locator& locator)
    : SAXException(message),
      publicId_(locator.getPublicId()),
      systemId_(locator.getSystemId()),
      line_(locator.getLineNumber()),
      column_(locator.getColumnNumber()) {}

SAXParseException::SAXParseException(const std::string& message, const Locator& locator,
                                     const SAXException& nested)
    : SAXException(message, nested),
      publicId_(locator.getPublicId()),
      systemId_(locator.getSystemId()),
      line_(locator.getLineNumber()),
      column_(locator.getColumnNumber()) {}

SAXParseException::SAXParseException(const std::string& message, const std::string& publicId,
                                     const std::string& systemId, int line, int column)
    : SAXException(message), publicId_(publicId), systemId_(systemId), line_(line), column_(column) {}

SAXParseException::SAXParseException(const std::string& message, const std::string& publicId,
                                     const std::string& systemId, int line, int column,
                                     const SAXException& nested)
    : SAXException(message, nested),
      publicId_(publicId),
      systemId_(systemId),
      line_(line),
      column_(column) {}

// ------------------------------------------------------------ attribute list

const std::string& AttributeListImpl::getName(int index) const {
    // Any index outside 0..getLength()-1, such as -1 or getLength() itself, yields a shared empty
    // string instead of a failed access.
    if (index < 0 || index >= getLength()) return emptyString();
    return names_[index];
}

const std::string& AttributeListImpl::getType(int index) const {
    if (index < 0 || index >= getLength()) return emptyString();
    return types_[index];
}

const std::string& AttributeListImpl::getValue(int index) const {
    if (index < 0 || index >= getLength()) return emptyString();
    return values_[index];
}

// A missing name makes getIndex return getLength(), which the index overload treats as out of
// range, so the result is "".
const std::string& AttributeListImpl::getType(const std::string& name) const {
    return getType(getIndex(name));
}

const std::string& AttributeListImpl::getValue(const std::string& name) const {
    return getValue(getIndex(name));
}

// A linear scan, so with duplicate names the first one wins.
int AttributeListImpl::getIndex(const std::string& name) const {
    for (int i = 0; i < getLength(); ++i)
        if (names_[i] == name) return i;
    return getLength();
}

void AttributeListImpl::addAttribute(const std::string& name, const std::string& type,
                                     const std::string& value) {
    // The three deques stay parallel: index i in each holds the name, type and value of the same
    // attribute.
    names_.push_back(name);
    types_.push_back(type);
    values_.push_back(value);
}

// Only the first attribute with this name is removed. An unknown name leaves the list unchanged.
void AttributeListImpl::removeAttribute(const std::string& name) {
    int i = getIndex(name);
    if (i >= getLength()) return;
    names_.erase(names_.begin() + i);
    types_.erase(types_.begin() + i);
    values_.erase(values_.begin() + i);
}

void AttributeListImpl::clear() {
    names_.clear();
    types_.clear();
    values_.clear();
}

void AttributeListImpl::setAttributeList(const AttributeList& other) {
    clear();
    for (int i = 0; i < other.getLength(); ++i)
        addAttribute(other.getName(i), other.getType(i), other.getValue(i));
}

// ------------------------------------------------------------- expat parser

// The expat callbacks. An exception must never unwind through expat's C
// frames: it is kept, expat is stopped, and parse rethrows it afterwards.
struct ExpatParser::Callbacks {
    static ExpatParser* self(void* userData) { return static_cast<ExpatParser*>(userData); }

    // XML_FALSE makes the stop final, so XML_Parse returns at once and parse can rethrow pending_.
    static void fail(ExpatParser* p) {
        p->pending_ = std::current_exception();
        XML_StopParser(static_cast<XML_Parser>(p->parser_), XML_FALSE);
    }

    static void XMLCALL start(void* userData, const XML_Char* name, const XML_Char** atts) {
        ExpatParser* p = self(userData);
        // Once an exception is pending, any event expat still delivers is dropped.
        if (p->pending_) return;
        try {
            AttributeListImpl list;
            // Expat passes a null-terminated array of name/value pairs, so {"id","7",null} gives
            // one attribute. Expat reports no attribute types, so each type is empty.
            for (int i = 0; atts && atts[i]; i += 2) list.addAttribute(atts[i], "", atts[i + 1]);
            p->documentHandler_->startElement(name, &list);
        } catch (...) {
            fail(p);
        }
    }

    static void XMLCALL end(void* userData, const XML_Char* name) {
        ExpatParser* p = self(userData);
        if (p->pending_) return;
        try {
            p->documentHandler_->endElement(name);
        } catch (...) {
            fail(p);
        }
    }

    static void XMLCALL chars(void* userData, const XML_Char* s, int len) {
        ExpatParser* p = self(userData);
        if (p->pending_) return;
        try {
            // s is not null-terminated and holds len bytes. One text run can arrive across several
            // calls, for example split at the line boundaries that parse creates.
            p->documentHandler_->characters(std::string(s, static_cast<size_t>(len)));
        } catch (...) {
            fail(p);
        }
    }
};

ExpatParser::ExpatParser()
    : entityResolver_(defaultHandler()),
      dtdHandler_(defaultHandler()),
      documentHandler_(defaultHandler()),
      errorHandler_(defaultHandler()),
      parser_(nullptr) {
    // If creation fails, parser_ stays null and parse sends only startDocument and endDocument,
    // with reachedEnd false.
    XML_Parser p = XML_ParserCreate(nullptr);
    parser_ = p;
    if (!p) return;
    XML_SetUserData(p, this);
    XML_SetCharacterDataHandler(p, &Callbacks::chars);
    XML_SetElementHandler(p, &Callbacks::start, &Callbacks::end);
}

ExpatParser::~ExpatParser() {
    if (parser_) XML_ParserFree(static_cast<XML_Parser>(parser_));
}

// Passing null puts back the do-nothing default.
void ExpatParser::setEntityResolver(EntityResolver* r) { entityResolver_ = r ? r : defaultHandler(); }
void ExpatParser::setDTDHandler(DTDHandler* h) { dtdHandler_ = h ? h : defaultHandler(); }
void ExpatParser::setDocumentHandler(DocumentHandler* h) { documentHandler_ = h ? h : defaultHandler(); }
void ExpatParser::setErrorHandler(ErrorHandler* h) { errorHandler_ = h ? h : defaultHandler(); }

void ExpatParser::parse(InputSource& source) {
    // Reset first, so every early exit below leaves reachedEnd false.
    reachedEnd_ = false;
    std::string data;
    // An unreadable or non-regular file returns before startDocument, so the handler sees no
    // events at all.
    if (!readRegularFile(source.getSystemId(), data)) return;

    documentHandler_->startDocument();
    XML_Parser p = static_cast<XML_Parser>(parser_);
    // Each line goes to expat on its own, without its line end; the piece
    // after the last newline (often empty) is the final chunk.
    size_t pos = 0;
    // With no expat parser the loop still walks the lines but parses nothing.
    bool stopped = (p == nullptr);
    for (;;) {
        size_t nl = data.find('\n', pos);
        bool last = (nl == std::string::npos);
        size_t end = last ? data.size() : nl;
        size_t len = end - pos;
        // For "a\r\n" the piece is "a": the newline is excluded by end and the single CR is
        // dropped here.
        if (len > 0 && data[pos + len - 1] == '\r') --len;
        if (!stopped) {
            // Only the piece after the last newline is marked final, so expat checks that the
            // document is complete only there.
            XML_Status st = XML_Parse(p, data.data() + pos, static_cast<int>(len), last ? XML_TRUE : XML_FALSE);
            // A handler exception leaves at once: reachedEnd_ stays false and endDocument is not
            // called.
            if (pending_) {
                std::exception_ptr e = pending_;
                pending_ = nullptr;
                std::rethrow_exception(e);
            }
            // After a well-formedness error expat takes nothing more.
            if (st == XML_STATUS_ERROR) stopped = true;
        }
        if (last) break;
        pos = nl + 1;
    }
    // True only when every piece was accepted, including the final one.
    reachedEnd_ = !stopped;
    // Still runs after a well-formedness error, so readers always get their end-of-document call.
    documentHandler_->endDocument();
}

// SAXParser owns impl_ and deletes it in its destructor, which is why copying is deleted.
SAXParser::SAXParser() : impl_(new ExpatParser()) {}

SAXParser::~SAXParser() { delete impl_; }

}  // namespace SAX

// ----------------------------------------------------------- error handler

XmlErrorHandler* XmlErrorHandler::getInstance() {
    // A single instance for the whole process, created on first use.
    static XmlErrorHandler instance;
    return &instance;
}

void XmlErrorHandler::warning(const SAX::SAXParseException& e) {
    std::cout << e.what() << std::endl;
}

void XmlErrorHandler::error(const SAX::SAXParseException& e) {
    std::cout << e.what() << std::endl;
    // Only after the message is printed does the process end, with status 0.
    exitProcess(0);
}

void XmlErrorHandler::fatalError(const SAX::SAXParseException& e) {
    std::cout << e.what() << std::endl;
    exitProcess(0);
}

// -------------------------------------------------------------- file tests

bool fileExists(const char* name) { return name && isReadableRegularFile(name); }

void checkFileExists(const char* name) {
    // Throws only when the file is missing or not a readable regular file, so a null name also
    // throws.
    if (!fileExists(name)) throw FileNotFoundException(name);
}

// Case matters: "True", "1" and "yes" all read as false.
bool xmlBool(const std::string& value) { return value == "true"; }
// For example, "12abc" gives 12, "" gives 0 and "3000000000" gives INT_MAX.
int xmlInt(const std::string& value) {
    // strtoll itself stops at its own range; the rest is clamped.
    long long v = std::strtoll(value.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
float xmlFloat(const std::string& value) {
    // Not a number, an infinity or a number beyond a float's range reads as
    // 0, like text with no number: no data file makes a range, a speed or a
    // time endless.
    const double number = std::strtod(value.c_str(), nullptr);
    // For example, "2.5s" gives 2.5, while "1e40" and "nan" both give 0.
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return 0.0f;
    return static_cast<float>(number);
}

// A fresh parser for each call. An exception thrown by the handler passes straight through to the
// caller.
bool parseXmlFile(const char* fileName, SAX::HandlerBase* handler) {
    SAX::SAXParser parser;
    parser.setDocumentHandler(handler);
    parser.setErrorHandler(XmlErrorHandler::getInstance());
    SAX::InputSource source(fileName);
    parser.parse(source);
    return parser.reachedEnd();
}
