#pragma once

#include <QtGlobal>

/// The compiler's full name of the function it stands in, signature included, as log lines give it where a plain
/// qualified name would be ambiguous.
#define KVELKA_DECORATED_NAME Q_FUNC_INFO
