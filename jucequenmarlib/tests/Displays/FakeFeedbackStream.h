#pragma once

// Feedback streams and stream parameters for the tracer tests: a stream that
// checks that its ring is used only under its lock, and a model whose data
// parameters carry a stream's address as the front end writes it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../DeclarativeBinding/FakeParameterController.h"
#include "DeclarativeCore/IViewControlled.h"
#include "processor/IFeedbackStreamReader.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

/// A stream whose samples are read only under its lock (a read without it fails the test).
class FakeStream : public IFeedbackStreamReader
{
public:
    explicit FakeStream(float rate) : mRate(rate) {}
    float GetRate() const override { return mRate; }
    void Lock() override
    {
        EXPECT_FALSE(mLocked) << "the stream lock is taken twice";
        mLocked = true;
    }
    void Unlock() override { mLocked = false; }
    std::size_t Available() const override
    {
        EXPECT_TRUE(mLocked) << "the ring is used without the lock";
        return mSamples.size();
    }
    std::size_t Read(float* out, std::size_t count) override
    {
        EXPECT_TRUE(mLocked) << "the ring is used without the lock";
        mLargestRequest = std::max(mLargestRequest, count);
        std::size_t taken = 0;
        for (; taken < count && !mSamples.empty(); ++taken)
        {
            out[taken] = mSamples.front();
            mSamples.pop_front();
        }
        return taken;
    }
    void Push(std::size_t count, float value) { mSamples.insert(mSamples.end(), count, value); }

    float mRate;
    bool mLocked = false;
    std::deque<float> mSamples;
    /// The most samples one read asked for.
    std::size_t mLargestRequest = 0;
};

/// A stream parameter: its data are the address of a stream reader (or none).
class StreamController : public FakeParameterController
{
public:
    StreamController(int id, const std::vector<std::uint8_t>& data, bool isData)
        : FakeParameterController(id, {}), mData(data), mIsData(isData)
    {
    }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        return {mData.empty() ? nullptr : mData.data(), mData.size()};
    }
    bool IsData() const override { return mIsData; }
    int GetDataSize() const override { return static_cast<int>(mData.size()); }

private:
    const std::vector<std::uint8_t>& mData;
    bool mIsData;
};

class StreamModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        mViews[id] = view;
        return std::make_unique<StreamController>(id, mData[id], id < kPlainIds);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    /// The parameter now refers to the stream (null: no stream); the view is told.
    void Bind(int id, IFeedbackStreamReader* stream)
    {
        mData[id].resize(sizeof stream);
        std::memcpy(mData[id].data(), &stream, sizeof stream);
        if (mViews[id] != nullptr)
            mViews[id]->UpdateViewFromModel(id);
    }

    /// Ids from this one on are ordinary (not data) parameters.
    static constexpr int kPlainIds = 100;
    std::map<int, std::vector<std::uint8_t>> mData;
    std::map<int, DeclarativeUI::IViewControlled*> mViews;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
