#pragma once
// The objects of a PDF file written one after another, and the table that finds them written at
// the end. Every write is counted, so a failed one makes finish() fail.

#include <QByteArray>
#include <QIODevice>
#include <vector>

class PdfWriter {
public:
    // Writes the file's header into the device, which must be open for writing.
    explicit PdfWriter(QIODevice& out);

    // A number for an object written later, so others can refer to it first.
    int reserveObject();
    // A whole object of the given body (a dictionary, a number...).
    void writeObject(int number, const QByteArray& body);
    // A stream object: its dictionary entries, "/Length" added, then its data in any number of
    // writeStreamData calls, then endStream. A length not known in advance goes to an object of
    // its own written after the stream (lengthKnown false, length ignored).
    void beginStream(int number, const QByteArray& entries, qint64 length, bool lengthKnown = true);
    void writeStreamData(const char* data, qint64 length);
    void endStream();

    // Writes the table of objects and the trailer naming the root object. False when any write
    // failed or an object reserved was never written.
    bool finish(int root);
    bool failed() const { return failed_; }
    // The error number of the first write that failed; 0 while none has.
    int error() const { return error_; }

private:
    void write(const QByteArray& bytes);
    void startObject(int number);

    QIODevice& out_;
    qint64 offset_ = 0;
    std::vector<qint64> offsets_;  // by object number - 1; -1 until written
    int streamLengthObject_ = 0;   // the object that takes the stream's length, 0 if none
    qint64 streamStart_ = 0;
    bool failed_ = false;
    int error_ = 0;
};
