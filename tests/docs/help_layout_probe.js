// Appended to the help page by help_layout.sh: lists every element of the page's column that
// stands out of it, or whose content is cut off in a box that scrolls (code blocks aside,
// which scroll sideways on purpose), as a <pre id="layout-result"> the test reads back.
(function () {
  var main = document.querySelector('main');
  var cs = getComputedStyle(main);
  var box = main.getBoundingClientRect();
  var left = box.left + parseFloat(cs.paddingLeft), right = box.right - parseFloat(cs.paddingRight);
  var wide = [];
  var all = main.querySelectorAll('*');
  for (var i = 0; i < all.length; i++) {
    var el = all[i], r = el.getBoundingClientRect();
    if (r.width === 0 && r.height === 0) continue;
    var name = el.tagName.toLowerCase() + (el.id ? '#' + el.id : '') + ' "' + (el.textContent || '').trim().slice(0, 30).replace(/\s+/g, ' ') + '"';
    if (r.left < left - 1 || r.right > right + 1)
      wide.push('outside ' + Math.round(r.left) + '..' + Math.round(r.right) + ' ' + name);
    else if (el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflowX !== 'visible' && el.tagName !== 'PRE')
      wide.push('scrolls ' + el.scrollWidth + '>' + el.clientWidth + ' ' + name);
  }
  var out = document.createElement('pre');
  out.id = 'layout-result';
  out.textContent = 'column ' + Math.round(left) + '..' + Math.round(right) + '\n' + wide.join('\n');
  document.body.appendChild(out);
})();
