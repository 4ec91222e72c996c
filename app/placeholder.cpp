// The calculator library's windows are added here as they are built.
namespace {
[[maybe_unused]] constexpr int kCalculatorPlaceholder = 0;
}
