/*
 * Relays TCP connections from a localhost listening port to an upstream localhost port, holding
 * each received chunk back by a fixed delay in each direction. The constructor starts a thread,
 * moves a Worker onto it and blocks until the Worker is listening, so port() is set once
 * construction returns; it is 0 if listening failed. Each accepted client gets an upstream socket
 * and two Pipes, one per direction, all parented to the client. A Pipe queues chunks stamped with
 * their due time, and a single-shot timer writes them out in arrival order.
 */
#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

// A TCP proxy on its own thread that holds every byte `delayMs` in each direction before
// passing it on, as a plant network with a long round trip does. `down`, when given, may
// change what the server sends before it goes on (it runs on the proxy's thread).
class DelayProxy
{
public:
    using Filter = std::function<QByteArray(const QByteArray &)>;

    DelayProxy(quint16 upstreamPort, int delayMs, Filter down = {})
    {
        thread_.start();
        worker_ = new Worker(upstreamPort, delayMs, std::move(down));
        worker_->moveToThread(&thread_);
        // The blocking call runs listen() on the proxy thread and waits for its return value, so
        // the thread has to be started and the worker moved first.
        QMetaObject::invokeMethod(worker_, &Worker::listen, Qt::BlockingQueuedConnection, &port_);
    }
    ~DelayProxy()
    {
        // deleteLater is queued before quit so the worker is deleted on its own thread rather than
        // from this one.
        QMetaObject::invokeMethod(worker_, &QObject::deleteLater);
        thread_.quit();
        thread_.wait();
    }

    quint16 port() const { return port_; }

private:
    // One direction: bytes with the time they may leave.
    class Pipe : public QObject
    {
    public:
        Pipe(QTcpSocket *from, QTcpSocket *to, int delayMs, Filter filter, QObject *parent)
            : QObject(parent), from_(from), to_(to), delayMs_(delayMs), filter_(std::move(filter))
        {
            clock_.start();
            timer_.setSingleShot(true);
            timer_.setTimerType(Qt::PreciseTimer);
            connect(&timer_, &QTimer::timeout, this, &Pipe::release);
            connect(from, &QTcpSocket::readyRead, this, [this] {
                const QByteArray in = from_->readAll();
                // The due time is arrival plus the delay on this Pipe's own clock; with a filter,
                // the changed bytes are what gets queued.
                queue_.emplace_back(clock_.elapsed() + delayMs_, filter_ ? filter_(in) : in);
                // An idle timer means nothing is waiting, so release() writes at once if the chunk
                // is already due or arms the timer for it; if the timer is armed, the chunk waits
                // behind the earlier ones.
                if (!timer_.isActive())
                    release();
            });
        }

    private:
        void release()
        {
            // Writes every chunk whose time has come, oldest first; once the target socket is
            // gone, the QPointer is null and due chunks are popped without being written.
            while (!queue_.empty() && queue_.front().first <= clock_.elapsed()) {
                if (to_)
                    to_->write(queue_.front().second);
                queue_.pop_front();
            }
            if (!queue_.empty())
                timer_.start(int(std::max<qint64>(0, queue_.front().first - clock_.elapsed())));
        }

        QPointer<QTcpSocket> from_;
        QPointer<QTcpSocket> to_;
        int delayMs_;
        Filter filter_;
        QElapsedTimer clock_;
        QTimer timer_;
        std::deque<std::pair<qint64, QByteArray>> queue_;
    };

    class Worker : public QObject
    {
    public:
        Worker(quint16 upstream, int delayMs, Filter down)
            : upstream_(upstream), delayMs_(delayMs), down_(std::move(down))
        {}

        quint16 listen()
        {
            server_ = new QTcpServer(this);
            connect(server_, &QTcpServer::newConnection, this, &Worker::accept);
            return server_->listen(QHostAddress::LocalHost) ? server_->serverPort() : 0;
        }

    private:
        void accept()
        {
            while (QTcpSocket *client = server_->nextPendingConnection()) {
                // The upstream socket and both Pipes are children of the client, so deleting the
                // client on disconnect deletes all of them.
                auto *up = new QTcpSocket(client);
                up->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                new Pipe(client, up, delayMs_, {}, client);
                // Only the upstream-to-client direction gets the filter.
                new Pipe(up, client, delayMs_, down_, client);
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
                // When upstream closes, the client is disconnected too, which then triggers its
                // own deleteLater.
                connect(up, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
                up->connectToHost(QHostAddress::LocalHost, upstream_);
            }
        }

        quint16 upstream_;
        int delayMs_;
        Filter down_;
        QTcpServer *server_ = nullptr;
    };

    QThread thread_;
    Worker *worker_ = nullptr;
    quint16 port_ = 0;
};
