// What each build's HTTP transport gives the shared calls in engine/Http.cpp: the desktop one
// (engine/HttpCurl.cpp: libcurl on worker threads) and the browser one (engine/web/Http.cpp: the
// page's fetch). A transport is HttpRequest's friend HttpWorker.
#pragma once

#include <string>
#include <vector>

#include "engine/Http.h"

namespace engine::http_transport {

// Takes a request whose address, method, body and options are set; it is pending until
// delivered, and finishes later into the finished list (at once, with an error, when its
// address cannot be served).
void Submit(const HttpRequestPtr& req);
// Finishes a request that never starts, with error; it is pending until delivered.
void Reject(const HttpRequestPtr& req, std::string error);
// The requests finished since the last call, in finishing order.
std::vector<HttpRequestPtr> TakeFinished();
// One finished request has been handed to its caller.
void Delivered();
// Requests taken and not yet delivered.
int Pending();

// Desktop only: the HTTP client library (libcurl) the first network request loads, by name or
// path; "libcurl.so.4" unless set. Takes effect only before that request. When it cannot be
// loaded, an error is logged once and every network request fails with "HTTP client unavailable".
void SetClientLibrary(std::string name);

// The scheme, lower-cased, of an address of the form scheme://...; "" when it has none.
std::string SchemeOf(const std::string& url);
// "file:///abs/path" or "file://localhost/abs/path" to the path; "" when not of that form.
std::string LocalPath(const std::string& url);

}  // namespace engine::http_transport
