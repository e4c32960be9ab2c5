#include "work/ScanThread.h"

namespace extscan {

TScanThread::TScanThread(const TScanFunction& scan, THDsInfo& catalogue, std::string folder,
                         TScanOptions& options)
    : TBackgroundWork([this] { scan_(catalogue_, folder_, options_); }),
      scan_(scan),
      catalogue_(catalogue),
      folder_(std::move(folder)),
      options_(options) {
  options_.Cancel = &cancel_;
}

TScanThread::~TScanThread() {
  // The scan uses this object's members: stop and join it before they go.
  cancel_ = true;
  Join();
}

}  // namespace extscan
