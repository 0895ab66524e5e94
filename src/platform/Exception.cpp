/*
 * Keeps the text and its UTF-8 bytes; FWhat is built from FMessage because message has already
 * been moved from.
 */
#include "Exception.h"

Exception::Exception(QString message) : FMessage(std::move(message)), FWhat(FMessage.toUtf8()) {}
