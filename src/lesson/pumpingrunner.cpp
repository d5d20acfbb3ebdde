/*
 * Runs `step` on a thread of its own, spinning a local event loop that skips user input until the
 * thread's finished signal quits it, then carries any exception from the step back to the caller.
 */
#include "pumpingrunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

void RunWhilePumping(const std::function<void()> &step) {
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            step();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Input stays out: the busy window only needs to paint and animate.
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // wait() makes sure the thread has really stopped before `failure` is read.
    worker->wait();
    if (failure)
        std::rethrow_exception(failure);
}
