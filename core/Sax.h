#pragma once

// Event-driven XML reading over expat, shaped like the classic SAX 1
// interfaces. Every data-file reader of the game derives from
// SAX::HandlerBase and parses its file in its constructor.

#include <deque>
#include <exception>
#include <memory>
#include <string>

namespace SAX {

class InputSource;
class AttributeList;
class SAXParseException;

class Locator {
public:
    virtual ~Locator() = default;
    virtual std::string getPublicId() const = 0;
    virtual std::string getSystemId() const = 0;
    virtual int getLineNumber() const = 0;
    virtual int getColumnNumber() const = 0;
};

class EntityResolver {
public:
    virtual ~EntityResolver() = default;
    virtual InputSource* resolveEntity(const std::string& publicId, const std::string& systemId) = 0;
};

class DTDHandler {
public:
    virtual ~DTDHandler() = default;
    virtual void notationDecl(const std::string& name, const std::string& publicId,
                              const std::string& systemId) = 0;
    virtual void unparsedEntityDecl(const std::string& name, const std::string& publicId,
                                    const std::string& systemId, const std::string& notationName) = 0;
};

class DocumentHandler {
public:
    virtual ~DocumentHandler() = default;
    virtual void setDocumentLocator(const Locator& locator) = 0;
    virtual void startDocument() = 0;
    virtual void endDocument() = 0;
    virtual void startElement(const std::string& name, AttributeList* attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    virtual void characters(const std::string& text) = 0;
    virtual void ignorableWhitespace(const std::string& text) = 0;
    virtual void processingInstruction(const std::string& target, const std::string& data) = 0;
};

class ErrorHandler {
public:
    virtual ~ErrorHandler() = default;
    virtual void warning(const SAXParseException& e) = 0;
    virtual void error(const SAXParseException& e) = 0;
    virtual void fatalError(const SAXParseException& e) = 0;
};

class AttributeList {
public:
    virtual ~AttributeList() = default;
    virtual int getLength() const = 0;
    virtual const std::string& getName(int index) const = 0;
    virtual const std::string& getType(const std::string& name) const = 0;
    virtual const std::string& getType(int index) const = 0;
    virtual const std::string& getValue(const std::string& name) const = 0;
    virtual const std::string& getValue(int index) const = 0;
};

class Parser {
public:
    virtual ~Parser() = default;
    virtual void setEntityResolver(EntityResolver* resolver) = 0;
    virtual void setDTDHandler(DTDHandler* handler) = 0;
    virtual void setDocumentHandler(DocumentHandler* handler) = 0;
    virtual void setErrorHandler(ErrorHandler* handler) = 0;
    virtual void parse(InputSource& source) = 0;
};

class SAXException : public std::exception {
public:
    explicit SAXException(const std::string& message);
    explicit SAXException(const SAXException* nested);  // wraps a nested exception
    SAXException(const std::string& message, const SAXException& nested);
    SAXException(const SAXException& other);
    SAXException& operator=(const SAXException& other);
    ~SAXException() override = default;
    const char* what() const noexcept override;
    const SAXException* getNested() const { return nested_.get(); }

private:
    std::string message_;
    mutable std::string whatBuffer_;
    std::shared_ptr<SAXException> nested_;
};

class SAXParseException : public SAXException {
public:
    SAXParseException(const std::string& message, const Locator& locator);
    SAXParseException(const std::string& message, const Locator& locator, const SAXException& nested);
    SAXParseException(const std::string& message, const std::string& publicId,
                      const std::string& systemId, int line, int column);
    SAXParseException(const std::string& message, const std::string& publicId,
                      const std::string& systemId, int line, int column, const SAXException& nested);
    SAXParseException(const SAXParseException&) = default;
    SAXParseException& operator=(const SAXParseException&) = default;
    ~SAXParseException() override = default;

    const std::string& getPublicId() const { return publicId_; }
    const std::string& getSystemId() const { return systemId_; }
    int getLineNumber() const { return line_; }
    int getColumnNumber() const { return column_; }

private:
    std::string publicId_;
    std::string systemId_;
    int line_ = 0;
    int column_ = 0;
};

// Does nothing for every event; fatalError throws the exception it is given.
class HandlerBase : public EntityResolver, public DTDHandler, public DocumentHandler, public ErrorHandler {
public:
    ~HandlerBase() override = default;
    InputSource* resolveEntity(const std::string&, const std::string&) override { return nullptr; }
    void notationDecl(const std::string&, const std::string&, const std::string&) override {}
    void unparsedEntityDecl(const std::string&, const std::string&, const std::string&,
                            const std::string&) override {}
    void setDocumentLocator(const Locator&) override {}
    void startDocument() override {}
    void endDocument() override {}
    void startElement(const std::string&, AttributeList*) override {}
    void endElement(const std::string&) override {}
    void characters(const std::string&) override {}
    void ignorableWhitespace(const std::string&) override {}
    void processingInstruction(const std::string&, const std::string&) override {}
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException& e) override { throw e; }
};

class AttributeListImpl : public AttributeList {
public:
    AttributeListImpl() = default;
    ~AttributeListImpl() override = default;

    int getLength() const override { return static_cast<int>(names_.size()); }
    const std::string& getName(int index) const override;
    const std::string& getType(const std::string& name) const override;
    const std::string& getType(int index) const override;
    const std::string& getValue(const std::string& name) const override;
    const std::string& getValue(int index) const override;

    void addAttribute(const std::string& name, const std::string& type, const std::string& value);
    void removeAttribute(const std::string& name);
    void clear();
    void setAttributeList(const AttributeList& other);
    // Index of the first attribute with that name, or getLength() when none.
    int getIndex(const std::string& name) const;

private:
    std::deque<std::string> names_;
    std::deque<std::string> types_;
    std::deque<std::string> values_;
};

class InputSource {
public:
    InputSource() = default;
    explicit InputSource(const std::string& systemId) : systemId_(systemId) {}
    explicit InputSource(int byteStream) : byteStream_(byteStream) {}
    virtual ~InputSource() = default;

    const std::string& getPublicId() const { return publicId_; }
    void setPublicId(const std::string& id) { publicId_ = id; }
    const std::string& getSystemId() const { return systemId_; }
    void setSystemId(const std::string& id) { systemId_ = id; }
    int getByteStream() const { return byteStream_; }
    void setByteStream(int s) { byteStream_ = s; }
    const std::string& getEncoding() const { return encoding_; }
    void setEncoding(const std::string& e) { encoding_ = e; }

private:
    std::string publicId_;
    std::string systemId_;
    int byteStream_ = 0;
    std::string encoding_;
};

// Feeds a file to expat one line at a time (line end and one trailing CR
// dropped). Anything but a regular file gives no events at all. A well-formedness error silently ends the events; endDocument
// still runs. An exception thrown by a handler stops expat and reaches the
// caller of parse unchanged.
class ExpatParser : public Parser {
public:
    ExpatParser();
    ~ExpatParser() override;
    ExpatParser(const ExpatParser&) = delete;
    ExpatParser& operator=(const ExpatParser&) = delete;

    void setEntityResolver(EntityResolver* resolver) override;
    void setDTDHandler(DTDHandler* handler) override;
    void setDocumentHandler(DocumentHandler* handler) override;
    void setErrorHandler(ErrorHandler* handler) override;
    void parse(InputSource& source) override;
    // The last parse read the whole document: the file opened and expat
    // accepted it to its end.
    bool reachedEnd() const { return reachedEnd_; }

private:
    struct Callbacks;
    EntityResolver* entityResolver_;
    DTDHandler* dtdHandler_;
    DocumentHandler* documentHandler_;
    ErrorHandler* errorHandler_;
    void* parser_;  // XML_Parser
    std::exception_ptr pending_;
    bool reachedEnd_ = false;
};

class SAXParser : public Parser {
public:
    SAXParser();
    ~SAXParser() override;
    SAXParser(const SAXParser&) = delete;
    SAXParser& operator=(const SAXParser&) = delete;

    void setEntityResolver(EntityResolver* resolver) override { impl_->setEntityResolver(resolver); }
    void setDTDHandler(DTDHandler* handler) override { impl_->setDTDHandler(handler); }
    void setDocumentHandler(DocumentHandler* handler) override { impl_->setDocumentHandler(handler); }
    void setErrorHandler(ErrorHandler* handler) override { impl_->setErrorHandler(handler); }
    void parse(InputSource& source) override { impl_->parse(source); }
    bool reachedEnd() const { return impl_->reachedEnd(); }

private:
    ExpatParser* impl_;
};

}  // namespace SAX

// Prints parse problems; error and fatalError end the process.
class XmlErrorHandler : public SAX::ErrorHandler {
public:
    static XmlErrorHandler* getInstance();
    void warning(const SAX::SAXParseException& e) override;
    void error(const SAX::SAXParseException& e) override;
    void fatalError(const SAX::SAXParseException& e) override;
};

// Throws FileNotFoundException(name) when the file is not a regular file
// that can be opened for reading (a folder, a device or a FIFO is missing).
void checkFileExists(const char* name);
bool fileExists(const char* name);

// Value conversions of every reader: booleans are exactly "true"; numbers
// take their leading numeric part, else 0. Whole numbers beyond the int
// range give INT_MAX or INT_MIN; a number that is not finite (or beyond a
// float's range) is 0.
bool xmlBool(const std::string& value);
int xmlInt(const std::string& value);
float xmlFloat(const std::string& value);

// Parses fileName with handler as document handler and the global error
// handler. True when the whole document was read; false when the file could
// not be opened or the events stopped early at a fault.
bool parseXmlFile(const char* fileName, SAX::HandlerBase* handler);
