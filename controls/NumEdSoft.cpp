#include "controls/NumEdConversions.h"

// The conversions for the software number type, built with it.
template SoftExtended PowerOfTen1<SoftExtended>(int);
template SoftExtended PowerOfTen2<SoftExtended>(int);
template SoftExtended PowerOfTen3<SoftExtended>(int);
template SoftExtended Scale10<SoftExtended>(SoftExtended, long long);
template QString FloatToStrDec<SoftExtended>(SoftExtended, int, int);
template bool TextToFloat<SoftExtended>(const QString &, SoftExtended &);
