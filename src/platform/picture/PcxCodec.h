#pragma once
// PCX writing (24-bit, three colour planes, run-length encoded) for the PCX-kind formats FreeImage
// only reads, and the DCX container: a signature, a table of page offsets, and PCX pages.

#include <string>

#include "platform/Bitmap32.h"

namespace vl::picture {

// A 24-bit PCX file of the bitmap (alpha dropped). An empty bitmap raises EAssertionFailed.
std::string EncodePcx(const Bitmap32& bitmap);

// A DCX container holding the bitmap as its one PCX page.
std::string EncodeDcx(const Bitmap32& bitmap);

// The bytes of the first page of a DCX container. Raises Exception when the signature is wrong or
// the offset table points outside the bytes.
std::string DcxFirstPage(const std::string& bytes);

}  // namespace vl::picture
