/*
 * Writes a PDF into a device one object at a time, recording each object's byte offset as it
 * starts so finish() can write the table that locates them. Object numbers come from reserveObject
 * in order, starting at 1. A stream of unknown length reserves a second object, which endStream
 * fills in. After the first short write, later writes are dropped and finish reports failure.
 */
#include "PdfWriter.h"

#include <cerrno>

PdfWriter::PdfWriter(QIODevice& out) : out_(out)
{
    // The comment of high bytes tells file tools the document holds binary data.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void PdfWriter::write(const QByteArray& bytes)
{
    writeStreamData(bytes.constData(), bytes.size());
}

void PdfWriter::writeStreamData(const char* data, qint64 length)
{
    if (failed_ || length == 0)
        return;
    if (out_.write(data, length) != length) {
        failed_ = true;
        // A device that fails without setting errno is reported as EIO.
        error_ = errno != 0 ? errno : EIO;
    }
    offset_ += length;
}

int PdfWriter::reserveObject()
{
    offsets_.push_back(-1);
    // Numbers start at 1 because entry 0 of the table is the free-list head.
    return int(offsets_.size());
}

void PdfWriter::startObject(int number)
{
    offsets_[size_t(number - 1)] = offset_;
    write(QByteArray::number(number) + " 0 obj\n");
}

void PdfWriter::writeObject(int number, const QByteArray& body)
{
    startObject(number);
    write(body + "\nendobj\n");
}

void PdfWriter::beginStream(int number, const QByteArray& entries, qint64 length, bool lengthKnown)
{
    streamLengthObject_ = lengthKnown ? 0 : reserveObject();
    const QByteArray lengthValue = lengthKnown ? QByteArray::number(length) : QByteArray::number(streamLengthObject_) + " 0 R";
    startObject(number);
    write("<<" + entries + " /Length " + lengthValue + ">>\nstream\n");
    // Taken after the "stream" line, so the length counts only the data.
    streamStart_ = offset_;
}

void PdfWriter::endStream()
{
    const qint64 length = offset_ - streamStart_;
    write("\nendstream\nendobj\n");
    if (streamLengthObject_)
        writeObject(streamLengthObject_, QByteArray::number(length));
    streamLengthObject_ = 0;
}

bool PdfWriter::finish(int root)
{
    const qint64 table = offset_;
    // With three objects this writes "0 4": the free head plus one entry per object.
    QByteArray entries = "xref\n0 " + QByteArray::number(qsizetype(offsets_.size()) + 1) + "\n0000000000 65535 f \n";
    for (const qint64 at : offsets_) {
        // A reserved but unwritten object stops the file before the table is written.
        if (at < 0)
            return false;
        entries += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    }
    write(entries);
    write("trailer\n<</Size " + QByteArray::number(qsizetype(offsets_.size()) + 1) + " /Root " + QByteArray::number(root)
          + " 0 R>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n");
    return !failed_;
}
