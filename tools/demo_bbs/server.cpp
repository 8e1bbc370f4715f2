// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/demo_bbs/server.h"

#include <httplib.h>

#include "tools/demo_bbs/connection_queue.h"
#include "tools/demo_bbs/pages.h"

namespace mirune::demo_bbs {

DemoServer::DemoServer(BbsSite& site, std::function<void(const std::string&)> log)
    : site_(site), log_(std::move(log)), server_(std::make_unique<httplib::Server>()) {
  // Bodies beyond this are refused by the library (413) before they reach
  // the site.
  server_->set_payload_max_length(kMaxBody);
  // What the library refuses by itself (an oversized body, a request it
  // cannot read) still gets a page in CP932 saying so.
  server_->set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const std::u16string message =
            res.status == 413 ? u"書き込みが長すぎます。" : u"リクエストが正しくありません。";
        res.set_content(EncodePage(ErrorPage(message)), kHtmlType);
        return httplib::Server::HandlerResponse::Handled;
      }));
  // A client that connects and sends nothing (or stops reading) holds its
  // connection's thread for a second at most; one that trickles its
  // request holds only that thread (ConnectionQueue).
  server_->new_task_queue = [] { return new ConnectionQueue(); };
  server_->set_read_timeout(1, 0);
  server_->set_write_timeout(1, 0);
  server_->set_keep_alive_timeout(1);
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    if (log_) log_(req.method + " " + req.target);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    HoldAnswer();
    const HttpResponse out = site_.Handle(
        HttpRequest{req.method, req.target, req.get_header_value("Content-Type"), req.body});
    res.status = out.status;
    if (!out.location.empty()) res.set_header("Location", out.location);
    res.set_content(out.body, out.content_type.c_str());
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
}

DemoServer::~DemoServer() { Stop(); }

int DemoServer::Bind(int port) {
  const int bound = port == 0 ? server_->bind_to_any_port(kListenHost)
                              : (server_->bind_to_port(kListenHost, port) ? port : -1);
  if (bound > 0) site_.set_port(bound);
  return bound;
}

void DemoServer::set_answer_delay(std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(stop_mutex_);
  delay_ = delay;
}

void DemoServer::HoldAnswer() {
  std::unique_lock<std::mutex> lock(stop_mutex_);
  if (delay_.count() <= 0) return;
  stop_signal_.wait_for(lock, delay_, [this] { return stopping_; });
}

void DemoServer::Run() {
  {
    std::lock_guard<std::mutex> lock(stop_mutex_);
    stopping_ = false;
  }
  server_->listen_after_bind();
}

void DemoServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(stop_mutex_);
    stopping_ = true;
  }
  stop_signal_.notify_all();
  if (server_->is_running()) server_->stop();
}

bool DemoServer::running() const { return server_->is_running(); }

}  // namespace mirune::demo_bbs
