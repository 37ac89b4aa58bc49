#pragma once
// An exception that can say in the user's words what went wrong, as the framework's exceptions
// give their error message. Whoever reports an exception it knows nothing else of (the program's
// last resort behind the event handlers) asks it, without depending on the layer that threw it.
//
//   if (const auto* described = dynamic_cast<const DescribedError*>(&error))
//       text = described->UserText();

#include <QString>

namespace platform::io {

class DescribedError {
public:
    virtual ~DescribedError() = default;
    // What went wrong, as the user is told it.
    virtual QString UserText() const = 0;
};

}  // namespace platform::io
